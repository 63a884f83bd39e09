#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The one failure of the membership layer: a snake_case code and, for a refused reply, its HTTP
// status (0 for everything found on the device). Cancellation is never one of these.
class MembershipException : public std::runtime_error {
 public:
  MembershipException(std::string_view code, std::int64_t httpStatus);
  // The message is the code, ": " and the detail; only for a non-empty detail.
  MembershipException(std::string_view code, std::int64_t httpStatus, std::string_view detail);

  const std::string& Code() const { return code_; }
  std::int64_t HttpStatus() const { return httpStatus_; }

 private:
  std::string code_;
  std::int64_t httpStatus_;
};
