#include "engine/render/layer_blend.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// A pixel in premultiplied light, channels 0..1.
struct Light {
  float r = 0, g = 0, b = 0, a = 0;
};

Light Premultiplied(const std::uint8_t* p, float alpha) {
  float a = p[3] / 255.0f * alpha;
  return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

Light Over(const Light& top, const Light& under) {
  float keep = 1.0f - top.a;
  return {top.r + under.r * keep, top.g + under.g * keep, top.b + under.b * keep,
          top.a + under.a * keep};
}

std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
}

void Store(const Light& light, std::uint8_t* p) {
  if (light.a <= 0.0f) {
    p[0] = p[1] = p[2] = p[3] = 0;
    return;
  }
  p[0] = Channel(light.r / light.a);
  p[1] = Channel(light.g / light.a);
  p[2] = Channel(light.b / light.a);
  p[3] = Channel(light.a);
}

const std::uint8_t* Row(SDL_Surface* surface, int y) {
  return static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
}

// Whether pixel x of a row (none: no row) is the same as the one on its left.
bool SameAsLeft(const std::uint8_t* row, int x) {
  return !row || std::memcmp(row + 4 * x, row + 4 * (x - 1), 4) == 0;
}

}  // namespace

std::shared_ptr<Texture> BlendLayers(const Texture* base, std::span<const BlendLayer> layers) {
  const Texture* first = base ? base : (layers.empty() ? nullptr : layers.front().texture);
  if (!first) return nullptr;
  const int width = first->width();
  const int height = first->height();
  SDL_Surface* baseSurface = base ? base->surface() : nullptr;
  if (base && !baseSurface) return nullptr;
  struct Source {
    SDL_Surface* surface;
    float alpha;
  };
  std::vector<Source> sources;
  for (const BlendLayer& layer : layers) {
    if (!layer.texture || layer.texture->width() != width || layer.texture->height() != height)
      return nullptr;
    SDL_Surface* surface = layer.texture->surface();
    if (!surface) return nullptr;
    // A layer at no alpha changes no pixel.
    if (layer.alpha > 0.0f) sources.push_back({surface, layer.alpha});
  }
  auto blended = Texture::Create(width, height);
  SDL_Surface* out = blended ? blended->surface() : nullptr;
  if (!out) return nullptr;
  std::vector<const std::uint8_t*> rows(sources.size());
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* baseRow = baseSurface ? Row(baseSurface, y) : nullptr;
    for (std::size_t i = 0; i < sources.size(); ++i) rows[i] = Row(sources[i].surface, y);
    std::uint8_t* outRow = static_cast<std::uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch;
    for (int x = 0; x < width; ++x) {
      // Skies and tints are mostly gradients: where no picture changes from the pixel on the
      // left, neither does the blend.
      if (x > 0 && SameAsLeft(baseRow, x) &&
          std::all_of(rows.begin(), rows.end(), [x](auto* row) { return SameAsLeft(row, x); })) {
        std::memcpy(outRow + 4 * x, outRow + 4 * (x - 1), 4);
        continue;
      }
      Light light = baseRow ? Premultiplied(baseRow + 4 * x, 1.0f) : Light{};
      for (std::size_t i = 0; i < sources.size(); ++i)
        light = Over(Premultiplied(rows[i] + 4 * x, sources[i].alpha), light);
      Store(light, outRow + 4 * x);
    }
  }
  return blended;
}

}  // namespace engine
