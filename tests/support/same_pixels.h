#pragma once

#include <algorithm>

#include <SDL.h>

#include "engine/render/texture.h"

namespace testing_support {

// Whether two textures have the same size and the same RGBA bytes, row by row (pitches may differ).
inline bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = static_cast<const Uint8*>(a.surface()->pixels) + y * a.surface()->pitch;
    const auto* rowB = static_cast<const Uint8*>(b.surface()->pixels) + y * b.surface()->pitch;
    if (!std::equal(rowA, rowA + a.width() * 4, rowB)) return false;
  }
  return true;
}

}  // namespace testing_support
