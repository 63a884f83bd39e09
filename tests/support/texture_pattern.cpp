#include "support/texture_pattern.h"

namespace testing_support {

std::shared_ptr<engine::Texture> PatternTexture(int width, int height) {
  auto texture = engine::Texture::Create(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int i = 0; i < width * 4; ++i) row[i] = static_cast<Uint8>(11 + y * 31 + i * 7);
  }
  return texture;
}

std::vector<Uint8> TextureBytes(const engine::Texture& texture) {
  const SDL_Surface* surface = texture.surface();
  std::vector<Uint8> bytes;
  for (int y = 0; y < texture.height(); ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    bytes.insert(bytes.end(), row, row + texture.width() * 4);
  }
  return bytes;
}

}  // namespace testing_support
