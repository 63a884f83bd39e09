#include "engine/render/text_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Straight-alpha "source over" of an RGBA32 piece onto the RGBA32 target; glyph boxes of
// neighbouring pieces may overlap at their edges, so a plain copy would cut glyphs.
void Composite(SDL_Surface* piece, SDL_Surface* target, int left, int top) {
  for (int y = 0; y < piece->h; ++y) {
    int ty = top + y;
    if (ty < 0 || ty >= target->h) continue;
    const Uint8* from = static_cast<const Uint8*>(piece->pixels) + y * piece->pitch;
    Uint8* to = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
    for (int x = 0; x < piece->w; ++x) {
      int tx = left + x;
      if (tx < 0 || tx >= target->w) continue;
      const Uint8* s = from + 4 * x;
      Uint8* d = to + 4 * tx;
      float sa = s[3] / 255.0f;
      if (sa <= 0.0f) continue;
      float da = d[3] / 255.0f;
      float outA = sa + da * (1.0f - sa);
      for (int c = 0; c < 3; ++c)
        d[c] = ToByte((s[c] / 255.0f * sa + d[c] / 255.0f * da * (1.0f - sa)) / outA);
      d[3] = ToByte(outA);
    }
  }
}

}  // namespace

std::shared_ptr<Texture> TextRaster::Render(const TextLayout& layout, const Font& font,
                                            bool white) {
  const Rect& box = layout.inkBox;
  int width = static_cast<int>(std::ceil(box.width));
  int height = static_cast<int>(std::ceil(box.height));
  std::shared_ptr<Texture> texture = Texture::Create(width, height);
  if (!texture) return nullptr;
  SDL_Surface* target = texture->surface();
  for (const LaidOutLine& line : layout.lines) {
    for (const LaidOutPiece& piece : line.pieces) {
      Color color = white ? Color::White() : piece.color;
      SDL_Color ink{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
      SDL_Surface* glyphs = font.Render(piece.text, piece.pixelSize, ink);
      if (!glyphs) return nullptr;
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(glyphs);
      if (!rgba) return nullptr;
      SDL_LockSurface(target);
      Composite(rgba, target, static_cast<int>(std::lround(piece.x - box.x)),
                static_cast<int>(std::lround(piece.y - box.y)));
      SDL_UnlockSurface(target);
      SDL_FreeSurface(rgba);
    }
  }
  return texture;
}

}  // namespace engine
