#include "engine/render/rgba_pixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// How much of source pixel `i` (of `from`) lies under target pixel `j` (of `to`), for each
// target pixel: the spans of one axis of an area average.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> Spans(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  float step = static_cast<float>(from) / static_cast<float>(to);
  for (int j = 0; j < to; ++j) {
    float start = j * step;
    float end = std::min(static_cast<float>(from), start + step);
    Span& span = spans[static_cast<std::size_t>(j)];
    span.first = static_cast<int>(std::floor(start));
    for (int i = span.first; i < from && static_cast<float>(i) < end; ++i)
      span.weights.push_back((std::min(end, i + 1.0f) - std::max(start, static_cast<float>(i))) / step);
  }
  return spans;
}

// Premultiplied channels, so that transparent pixels lend no colour to their neighbours.
struct Premultiplied {
  float r = 0, g = 0, b = 0, a = 0;
  void Add(const Premultiplied& p, float weight) {
    r += p.r * weight;
    g += p.g * weight;
    b += p.b * weight;
    a += p.a * weight;
  }
};

}  // namespace

void RgbaPixels::Over(SDL_Surface* piece, SDL_Surface* target, int left, int top) {
  SDL_LockSurface(target);
  for (int y = 0; y < piece->h; ++y) {
    int ty = top + y;
    if (ty < 0 || ty >= target->h) continue;
    const Uint8* from = static_cast<const Uint8*>(piece->pixels) + y * piece->pitch;
    Uint8* to = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
    for (int x = 0; x < piece->w; ++x) {
      int tx = left + x;
      if (tx < 0 || tx >= target->w) continue;
      const Uint8* s = from + 4 * x;
      Uint8* d = to + 4 * tx;
      float sa = s[3] / 255.0f;
      if (sa <= 0.0f) continue;
      float da = d[3] / 255.0f;
      float outA = sa + da * (1.0f - sa);
      for (int c = 0; c < 3; ++c)
        d[c] = ToByte((s[c] / 255.0f * sa + d[c] / 255.0f * da * (1.0f - sa)) / outA);
      d[3] = ToByte(outA);
    }
  }
  SDL_UnlockSurface(target);
}

SDL_Surface* RgbaPixels::Resized(SDL_Surface* source, int width, int height) {
  if (width <= 0 || height <= 0 || source->w <= 0 || source->h <= 0) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return nullptr;
  std::vector<Span> columns = Spans(source->w, width);
  std::vector<Span> rows = Spans(source->h, height);
  // Rows first: each source row averaged across into the target's columns.
  std::vector<Premultiplied> across(static_cast<std::size_t>(source->h) * width);
  for (int y = 0; y < source->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
    for (int x = 0; x < width; ++x) {
      const Span& span = columns[static_cast<std::size_t>(x)];
      Premultiplied sum;
      for (std::size_t k = 0; k < span.weights.size(); ++k) {
        const Uint8* p = row + 4 * (span.first + static_cast<int>(k));
        float a = p[3] / 255.0f;
        sum.Add({p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a}, span.weights[k]);
      }
      across[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  for (int y = 0; y < height; ++y) {
    const Span& span = rows[static_cast<std::size_t>(y)];
    Uint8* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
    for (int x = 0; x < width; ++x) {
      Premultiplied sum;
      for (std::size_t k = 0; k < span.weights.size(); ++k)
        sum.Add(across[static_cast<std::size_t>(span.first + static_cast<int>(k)) * width + x],
                span.weights[k]);
      Uint8* d = row + 4 * x;
      bool seen = sum.a > 0.0f;
      d[0] = seen ? ToByte(sum.r / sum.a) : 0;
      d[1] = seen ? ToByte(sum.g / sum.a) : 0;
      d[2] = seen ? ToByte(sum.b / sum.a) : 0;
      d[3] = ToByte(sum.a);
    }
  }
  return target;
}

SDL_Surface* RgbaPixels::AsRgba(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return rgba;
}

}  // namespace engine
