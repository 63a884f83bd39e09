#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace testing_support {

// Pixels whose every byte differs from its neighbours', so that a shifted or remade copy shows.
std::shared_ptr<engine::Texture> PatternTexture(int width, int height);

// The texture's RGBA bytes, row by row without the pitch's padding.
std::vector<Uint8> TextureBytes(const engine::Texture& texture);

}  // namespace testing_support
