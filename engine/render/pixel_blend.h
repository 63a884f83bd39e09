#pragma once

#include <cstdint>

namespace engine {

// Rows of RGBA32 pixels, `pitch` bytes apart.
struct PixelRows {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
};

// Blends width x height RGBA32 pixels of `source` over `target` as SDL's own blit does for a
// texture in SDL_BLENDMODE_BLEND drawn at `alpha` (255: unmodulated), byte for byte, but several
// pixels at a time: SDL's software renderer blends one pixel at a time, which made a screen-sized
// layer most of a frame.
void BlendPixels(const PixelRows& source, const PixelRows& target, int width, int height,
                 std::uint8_t alpha);

// The same for a source whose every row is one colour: the first pixel of each row of `colours`
// (so only the target's pixels are read).
void BlendRowColours(const PixelRows& colours, const PixelRows& target, int width, int height,
                     std::uint8_t alpha);

}  // namespace engine
