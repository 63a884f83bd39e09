#pragma once

struct SDL_Surface;

namespace engine {

// Straight-alpha RGBA32 surfaces, which text is set into.
class RgbaPixels {
 public:
  // "Source over" of `piece` onto `target`, its top-left corner at (left, top), cut at the
  // target's edges. Glyph boxes of neighbouring pieces may overlap at their edges, so a plain
  // copy would cut glyphs.
  static void Over(SDL_Surface* piece, SDL_Surface* target, int left, int top);
  // `source` averaged over the area each new pixel covers (so an emoji strike shrinks to a
  // line without flicker or jagged edges), weighting colours by their alpha. Null when SDL
  // cannot make the surface or the size is empty.
  static SDL_Surface* Resized(SDL_Surface* source, int width, int height);
  // An RGBA32 copy of `surface`, which is freed; null when SDL fails.
  static SDL_Surface* AsRgba(SDL_Surface* surface);
};

}  // namespace engine
