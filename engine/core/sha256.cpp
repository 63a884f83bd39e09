#include "engine/core/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace engine {
namespace {

std::string Hex(std::string_view text, const char* digits) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 digest failed");
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::string Sha256LowerHex(std::string_view text) {
  return Hex(text, "0123456789abcdef");
}

std::string Sha256UpperHex(std::string_view text) {
  return Hex(text, "0123456789ABCDEF");
}

}  // namespace engine
