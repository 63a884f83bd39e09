#pragma once

#include <string>
#include <string_view>

#include "membership/profiles/parent_child_profile.h"

// The checks a child's profile passes on the form before it is handed on for saving, in the
// order the parent meets them: a name, an age that makes sense, then the shared list's own rules.
class ParentProfileFormRules {
 public:
  static constexpr int kNameMax = 80;
  static constexpr int kAgeMax = 2;

  struct Outcome {
    // English text of the first check that failed; empty when the profile may be saved.
    std::string message;
    // The edited profile with the trimmed name and the age; meaningful when message is empty.
    ParentChildProfile profile;
    bool ok() const { return message.empty(); }
  };
  // `draft` with the field texts as typed.
  static Outcome Check(const ParentChildProfile& draft, std::string_view nameText,
                       std::string_view ageText);

  // A whole number with an optional sign, as a parent types it; none for anything else.
  static bool ParseAge(std::string_view text, int& age);
  // "profile_" and 32 lower-case hex digits of a new random id.
  static std::string NewProfileId();
};
