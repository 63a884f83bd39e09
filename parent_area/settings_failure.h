#pragma once

#include <exception>
#include <optional>
#include <string>

// What the parent area reads of a failure: whether it is a cancellation, its membership code,
// and the name of its type for the log when it has no code.
struct SettingsFailure {
  static bool IsCancellation(std::exception_ptr error);
  static std::optional<std::string> Code(std::exception_ptr error);
  // The code, or the failure's type name when it has none.
  static std::string Describe(std::exception_ptr error);
};
