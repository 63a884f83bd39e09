#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A GUID; NewGuid makes random (version 4) ones.
class Guid {
 public:
  explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // The standard text forms, either case, white space around allowed: 32 digits, hyphenated,
  // hyphenated in braces or parentheses, and hex fields in braces
  // ("{0x00000000,0x0000,0x0000,{0x00,...,0x00}}"). None for anything else.
  static std::optional<Guid> Parse(std::string_view text);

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
