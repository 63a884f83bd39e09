#include "engine/render/still_layers.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

StillLayers::StillLayers(SDL_Renderer* renderer) : renderer_(renderer) {}

StillLayers::~StillLayers() {
  for (const Kept& kept : kept_) SDL_DestroyTexture(kept.pixels);
}

void StillLayers::Drop(std::size_t at) {
  SDL_DestroyTexture(kept_[at].pixels);
  kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(at));
}

std::size_t StillLayers::Restore(const DrawList& list, int width, int height) {
  const std::vector<DrawQuad>& quads = list.quads();
  std::size_t same = 0;
  if (list.background() == lastBackground_ && width == lastWidth_ && height == lastHeight_) {
    while (same < quads.size() && same < last_.size() && quads[same] == last_[same]) ++same;
  }
  // What was kept deeper than this frame still matches no longer shows it.
  while (!kept_.empty() && kept_.back().count > same) Drop(kept_.size() - 1);
  std::size_t restored = kept_.empty() ? 0 : kept_.back().count;
  // Worth reading again only when more stayed the same than is kept.
  keepAfter_ = same > restored ? same : 0;
  if (restored == 0) return 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Texture* pixels = kept_.back().pixels;
  SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_NONE);
  if (SDL_RenderCopy(renderer_, pixels, nullptr, nullptr) != 0) return 0;
  return restored;
}

void StillLayers::Keep(std::size_t count, int width, int height) {
  // The shallowest makes room.
  if (kept_.size() >= kDepthsKept) Drop(0);
  SDL_Texture* pixels = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!pixels) return;
  void* bytes = nullptr;
  int pitch = 0;
  bool read = false;
  if (SDL_LockTexture(pixels, nullptr, &bytes, &pitch) == 0) {
    SDL_RenderFlush(renderer_);
    read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bytes, pitch) == 0;
    SDL_UnlockTexture(pixels);
  }
  if (!read) {
    SDL_DestroyTexture(pixels);
    return;
  }
  kept_.push_back({count, pixels});
}

void StillLayers::Remember(const DrawList& list, int width, int height) {
  last_ = list.quads();
  lastBackground_ = list.background();
  lastWidth_ = width;
  lastHeight_ = height;
}

}  // namespace engine
