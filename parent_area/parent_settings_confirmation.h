#pragma once

#include <string>
#include <string_view>

// A question the view asks over its page before a destructive step. "Confirm" sends action with
// argument back as an action of its own; "Cancel" only closes the question.
struct ParentSettingsConfirmation {
  std::string title = {};
  std::string text = {};
  std::string action = {};
  std::string argument = {};
  // When not empty, the parent types this word before "Confirm" is enabled.
  std::string typedWord = {};

  // Whether what the parent typed lets "Confirm" through: always without a typed word, else the
  // typed text trimmed equals the word ignoring letter case.
  bool Accepts(std::string_view typed) const;
};
