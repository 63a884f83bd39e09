#pragma once

#include <string>
#include <string_view>

// What a membership screen shows when a step ends: an English title, body and action caption
// (keys of MembershipText) and a support reference the parent can quote. Codes are never shown;
// the reference is either a fixed entry or a digest of the code.
class MembershipOperationMessage {
 public:
  MembershipOperationMessage(std::string title, std::string body, std::string actionLabel);

  const std::string& Title() const { return title_; }
  const std::string& Body() const { return body_; }
  const std::string& ActionLabel() const { return actionLabel_; }
  // Empty when the message has none.
  const std::string& Reference() const { return reference_; }
  MembershipOperationMessage& WithReference(std::string reference);

  // The message for a failed step's code (an empty code is the neutral one), with its reference.
  static MembershipOperationMessage ForError(std::string_view code);
  // "JX-" and the code's table entry, else "JX-X" and four hex digits of its hash; "JX-X0000"
  // for an empty code.
  static std::string SupportReference(std::string_view code);

  bool operator==(const MembershipOperationMessage&) const = default;

 private:
  static MembershipOperationMessage ForErrorText(std::string_view code);

  std::string title_;
  std::string body_;
  std::string actionLabel_;
  std::string reference_;
};
