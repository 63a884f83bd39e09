#include "engine/render/text_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/rgba_pixels.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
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
      if (piece.width <= 0.0f) continue;  // nothing of it can be drawn (an emoji with no face)
      Color color = white ? Color::White() : piece.color;
      SDL_Color ink{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
      SDL_Surface* glyphs = RgbaPixels::AsRgba(font.Render(piece.text, piece.pixelSize, ink));
      if (!glyphs) return nullptr;
      RgbaPixels::Over(glyphs, target, static_cast<int>(std::lround(piece.x - box.x)),
                       static_cast<int>(std::lround(piece.y - box.y)));
      SDL_FreeSurface(glyphs);
    }
  }
  return texture;
}

}  // namespace engine
