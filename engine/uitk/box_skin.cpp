#include "engine/uitk/box_skin.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::uitk {
namespace {

constexpr int kMaxPixels = 4096 * 4096;

// Coverage of pixel centre (px, py) by a box of size (w, h) inset by `inset` with `radius`.
float Coverage(float px, float py, float w, float h, const std::array<float, 4>& inset,
               const std::array<float, 4>& radius) {
  float left = inset[3], top = inset[0], right = w - inset[1], bottom = h - inset[2];
  if (right <= left || bottom <= top) return 0;
  float r = 0, cx = 0, cy = 0;
  if (px < left + radius[0] && py < top + radius[0]) { r = radius[0]; cx = left + r; cy = top + r; }
  else if (px > right - radius[1] && py < top + radius[1]) { r = radius[1]; cx = right - r; cy = top + r; }
  else if (px > right - radius[2] && py > bottom - radius[2]) { r = radius[2]; cx = right - r; cy = bottom - r; }
  else if (px < left + radius[3] && py > bottom - radius[3]) { r = radius[3]; cx = left + r; cy = bottom - r; }
  if (r > 0) {
    float d = std::hypot(px - cx, py - cy) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
  }
  float d = std::max({left - px, px - right, top - py, py - bottom});
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

std::uint64_t Mix(std::uint64_t hash, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (hash ^ bits) * 1099511628211ull;
}

}  // namespace

std::uint64_t BoxSkin::Key() const {
  std::uint64_t hash = 1469598103934665603ull;
  hash = Mix(hash, static_cast<float>(width));
  hash = Mix(hash, static_cast<float>(height));
  for (float r : radius) hash = Mix(hash, r);
  for (float b : border) hash = Mix(hash, b);
  for (Color c : {background, borderColor}) {
    hash = Mix(hash, c.r);
    hash = Mix(hash, c.g);
    hash = Mix(hash, c.b);
    hash = Mix(hash, c.a);
  }
  return hash;
}

std::shared_ptr<Texture> BoxSkin::Render() const {
  if (width <= 0 || height <= 0 || width > kMaxPixels / height) return nullptr;
  std::shared_ptr<Texture> texture = Texture::Create(width, height);
  if (!texture) return nullptr;
  SDL_Surface* surface = texture->surface();
  SDL_LockSurface(surface);
  std::array<float, 4> none{};
  std::array<float, 4> innerRadius;
  for (int i = 0; i < 4; ++i) {
    float sideA = border[i == 0 || i == 1 ? 0 : 2];
    float sideB = border[i == 0 || i == 3 ? 3 : 1];
    innerRadius[i] = std::max(0.0f, radius[i] - std::max(sideA, sideB));
  }
  float w = static_cast<float>(width), h = static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float outer = Coverage(px, py, w, h, none, radius);
      float inner = Coverage(px, py, w, h, border, innerRadius);
      // Background inside, border colour in the ring, both premultiplied then unpremultiplied.
      float bgA = background.a * inner;
      float ringA = borderColor.a * std::max(0.0f, outer - inner);
      float a = bgA + ringA;
      std::uint8_t* p = row + x * 4;
      if (a <= 0) continue;
      p[0] = static_cast<std::uint8_t>(255 * (background.r * bgA + borderColor.r * ringA) / a);
      p[1] = static_cast<std::uint8_t>(255 * (background.g * bgA + borderColor.g * ringA) / a);
      p[2] = static_cast<std::uint8_t>(255 * (background.b * bgA + borderColor.b * ringA) / a);
      p[3] = static_cast<std::uint8_t>(255 * std::min(1.0f, a));
    }
  }
  SDL_UnlockSurface(surface);
  return texture;
}

}  // namespace engine::uitk
