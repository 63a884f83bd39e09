#pragma once

#include <cstddef>
#include <memory>

#include "engine/render/texture.h"

namespace engine {

// Textures wanted on the renderer before they are first drawn: the art a scene opens with, asked
// for while the loading overlay or the splash shows. A renderer with memory of its own (a GPU)
// uploads a few after each frame it draws, within a time budget, so that the scene's first frame
// finds them there. A texture that is gone by its turn is passed over.
class TextureUploads {
 public:
  static void Ask(const std::shared_ptr<const Texture>& texture);
  // The oldest asked texture that is still alive, taken off the queue; null when none is left.
  static std::shared_ptr<const Texture> Next();
  static std::size_t Waiting();
};

}  // namespace engine
