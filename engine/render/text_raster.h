#pragma once

#include <memory>

#include "engine/render/font.h"
#include "engine/render/text_layouter.h"
#include "engine/render/texture.h"

namespace engine {

// Sets the glyphs of a layout into a texture covering its ink box, one pixel per layout pixel.
class TextRaster {
 public:
  // Each piece in its own colour, or all in opaque white when `white` (for shadows, tinted when
  // drawn). Null when nothing shows or SDL_ttf fails.
  static std::shared_ptr<Texture> Render(const TextLayout& layout, const Font& font, bool white);
};

}  // namespace engine
