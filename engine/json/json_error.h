#pragma once

#include <stdexcept>
#include <string>

namespace engine::json {

// Raised for JSON text we refuse to read and for values we cannot write.
class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::json
