#pragma once

#include <stdexcept>
#include <string>

// Data from outside the device (cloud players, cloud documents) that we refuse to take in.
class InvalidDataError : public std::runtime_error {
 public:
  explicit InvalidDataError(const std::string& message) : std::runtime_error(message) {}
};
