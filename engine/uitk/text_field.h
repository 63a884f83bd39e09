#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/uitk/label.h"

namespace engine::uitk {

// A one-line text entry with a label above it. Typed text arrives whole from the input method
// (so composed CJK text is one insertion); Backspace and Delete remove one code point; a paste
// inserts the clipboard's text made one line; the limit counts UTF-16 units and never splits a
// code point; a password field shows dots.
class TextField : public Element {
 public:
  explicit TextField(std::string label = "", std::string name = "");
  std::string_view typeName() const override { return "TextField"; }

  const std::string& value() const { return value_; }
  // Cut to the maximum length; raises ValueChanged when it changes; the caret goes to the end.
  void SetValue(std::string value);
  const std::string& label() const { return labelElement_->text(); }
  void SetLabel(std::string label) { labelElement_->SetText(std::move(label)); }
  // UTF-16 units; negative for no limit.
  int maxLength() const { return maxLength_; }
  void SetMaxLength(int units);
  bool isPassword() const { return password_; }
  void SetPassword(bool password);

  // Byte indices into value(); the selection runs between anchor and caret.
  std::size_t caret() const { return caret_; }
  std::size_t selectionAnchor() const { return anchor_; }
  void Select(std::size_t anchor, std::size_t caret);
  std::string selectedText() const;

  Signal<const std::string&> ValueChanged;

  static constexpr const char* kMask = "\u2022";

 protected:
  void DefaultAction(UiEvent& event) override;

 private:
  class Input;
  void Insert(std::string_view text);
  void Erase(std::size_t from, std::size_t to);
  void Key(UiEvent& event);
  void Changed(std::string before);
  void ShowValue();

  Label* labelElement_;
  Input* input_;
  std::string value_;
  int maxLength_ = -1;
  bool password_ = false;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
};

}  // namespace engine::uitk
