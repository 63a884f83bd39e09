#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// A random (version 4) GUID.
class Guid {
 public:
  explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case.
  std::string ToHyphenated() const;
  // The same 32 lower-case hex digits without hyphens.
  std::string ToHex32() const;

 private:
  std::array<std::uint8_t, 16> bytes_;
};

Guid NewGuid();

}  // namespace engine
