#pragma once

#include <cstdint>

namespace engine {

// The game's seedable chance. A new runtime seeds it from its options or from the device.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Integers in [minInclusive, maxExclusive); an empty range gives minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Floats in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float value();
};

}  // namespace engine
