#include "engine/render/scaled_copies.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The box around the pixels that are not fully transparent (RGBA32 keeps alpha in the fourth
// byte), the longest opaque run [from, to) of each row and the span that shows, and whether each
// row is one colour.
void FindContent(const SDL_Surface& pixels, ScaledCopies::Copy& copy) {
  int left = pixels.w;
  int right = -1;
  int top = pixels.h;
  int bottom = -1;
  copy.opaqueRuns.assign(pixels.h, {0, 0});
  copy.shownSpans.assign(pixels.h, {0, 0});
  copy.oneColourRows = true;
  for (int y = 0; y < pixels.h; ++y) {
    const auto* row = static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch;
    int runStart = 0;
    for (int x = 0; x < pixels.w; ++x) {
      if (copy.oneColourRows && std::memcmp(row + 4 * x, row, 4) != 0) copy.oneColourRows = false;
      Uint8 alpha = row[4 * x + 3];
      if (alpha != 255) {
        runStart = x + 1;
      } else if (x + 1 - runStart > copy.opaqueRuns[y].second - copy.opaqueRuns[y].first) {
        copy.opaqueRuns[y] = {runStart, x + 1};
      }
      if (alpha == 0) continue;
      auto& shown = copy.shownSpans[y];
      if (shown.second == 0) shown.first = x;
      shown.second = x + 1;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= left) copy.content = {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

bool ScaledCopies::Copy::IsOpaque(Area area) const {
  if (area.width <= 0 || area.height <= 0 || area.y < 0 ||
      area.y + area.height > static_cast<int>(opaqueRuns.size()))
    return false;
  for (int y = area.y; y < area.y + area.height; ++y) {
    auto [from, to] = opaqueRuns[y];
    if (area.x < from || area.x + area.width > to) return false;
  }
  return true;
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

ScaledCopies::~ScaledCopies() {
  for (auto& [key, kept] : copies_) SDL_DestroyTexture(kept.copy.texture);
}

const ScaledCopies::Copy* ScaledCopies::Get(const std::shared_ptr<const Texture>& texture,
                                            Area area, int width, int height) {
  Key key{texture->id(), area.x, area.y, area.width, area.height, width, height};
  auto it = copies_.find(key);
  if (it == copies_.end()) {
    std::optional<Copy> made = Make(*texture, area, width, height);
    if (!made) return nullptr;
    it = copies_.emplace(key, Kept{*made, false}).first;
  }
  it->second.used = true;
  return &it->second.copy;
}

// Stretched straight into the texture's own pixels: no surface in between to copy from.
std::optional<ScaledCopies::Copy> ScaledCopies::Make(const Texture& texture, Area area, int width,
                                                     int height) {
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!made) return std::nullopt;
  SDL_Surface* pixels = nullptr;
  SDL_Rect source{area.x, area.y, area.width, area.height};
  bool ok = SDL_LockTextureToSurface(made, nullptr, &pixels) == 0 &&
            SDL_SoftStretchLinear(texture.surface(), &source, pixels, nullptr) == 0;
  Copy copy;
  copy.texture = made;
  if (ok) FindContent(*pixels, copy);
  if (pixels) SDL_UnlockTexture(made);
  if (!ok) {
    SDL_DestroyTexture(made);
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  return copy;
}

void ScaledCopies::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      SDL_DestroyTexture(it->second.copy.texture);
      it = copies_.erase(it);
    }
  }
}

}  // namespace engine
