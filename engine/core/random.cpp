#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  // Whole 24-bit steps so that both ends are reachable, as the engine's value is inclusive.
  return static_cast<float>(
             std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Generator())) /
         static_cast<float>(1u << 24);
}

}  // namespace engine
