#pragma once

#include <cmath>

namespace engine::json {

// Whether a double rounds to a finite 32-bit float; values just above the largest float still
// round down to it.
inline bool FitsFloat32(double value) {
  // Halfway between the largest float and the next power of two.
  const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
  return std::isfinite(value) && std::abs(value) < limit;
}

}  // namespace engine::json
