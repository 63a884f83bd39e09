#pragma once

#include <cstdint>

// The coins a purchase takes are shown falling in steps: big steps while much is left, single
// coins at the end, so the last steps always land on the exact total.
inline std::int32_t CoinCountDownStep(std::int32_t remaining) {
  if (remaining >= 500) return 100;
  if (remaining >= 50) return 10;
  if (remaining >= 20) return 2;
  if (remaining >= 1) return 1;
  return 0;
}
