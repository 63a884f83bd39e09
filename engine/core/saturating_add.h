#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// a + b held at the 32-bit limits instead of wrapping round to the other end.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace engine
