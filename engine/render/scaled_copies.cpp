#include "engine/render/scaled_copies.h"

#include <SDL.h>

namespace engine {

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

ScaledCopies::~ScaledCopies() {
  for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ScaledCopies::Get(const std::shared_ptr<const Texture>& texture, Area area, int width,
                               int height) {
  Key key{texture->id(), area.x, area.y, area.width, area.height, width, height};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.used = true;
    return it->second.texture;
  }
  SDL_Texture* made = Make(*texture, area, width, height);
  if (made) copies_.emplace(key, Copy{made, true});
  return made;
}

// Stretched straight into the texture's own pixels: no surface in between to copy from.
SDL_Texture* ScaledCopies::Make(const Texture& texture, Area area, int width, int height) {
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!made) return nullptr;
  SDL_Surface* pixels = nullptr;
  SDL_Rect source{area.x, area.y, area.width, area.height};
  bool ok = SDL_LockTextureToSurface(made, nullptr, &pixels) == 0 &&
            SDL_SoftStretchLinear(texture.surface(), &source, pixels, nullptr) == 0;
  if (pixels) SDL_UnlockTexture(made);
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  return made;
}

void ScaledCopies::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      SDL_DestroyTexture(it->second.texture);
      it = copies_.erase(it);
    }
  }
}

}  // namespace engine
