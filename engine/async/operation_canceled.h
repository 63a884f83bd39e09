#pragma once

#include <exception>

namespace engine {

// The one error of a cancelled operation. Every layer passes it on as it is, so a cancel is never
// mistaken for a failure.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "operation cancelled"; }
};

}  // namespace engine
