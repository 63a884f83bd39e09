#pragma once

#include <string>
#include <string_view>

namespace engine {

// The SHA-256 digest of the bytes of text as 64 hex digits.
std::string Sha256LowerHex(std::string_view text);
std::string Sha256UpperHex(std::string_view text);

}  // namespace engine
