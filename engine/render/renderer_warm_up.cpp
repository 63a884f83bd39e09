#include "engine/render/renderer_warm_up.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "engine/render/draw_list_renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

enum class Shape { AtOwnSize, Stretched, MirroredAcross, MirroredUpDown, Turned };
enum class Clip { None, HalfOfIt };

struct Draw {
  Shape shape;
  Clip clip = Clip::None;
  Color tint = Color::White();
};

constexpr Draw kDraws[] = {
    {.shape = Shape::AtOwnSize},
    {.shape = Shape::AtOwnSize, .tint = {1.0f, 0.5f, 0.25f, 0.5f}},
    {.shape = Shape::Stretched},
    {.shape = Shape::MirroredAcross},
    {.shape = Shape::MirroredUpDown},
    {.shape = Shape::Turned},
    {.shape = Shape::AtOwnSize, .clip = Clip::HalfOfIt},
    {.shape = Shape::Turned, .clip = Clip::HalfOfIt},
};

struct Size {
  int width;
  int height;
};

// Sides that are powers of two and sides that are not sample differently.
constexpr Size kTextureSizes[] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};
// Filled quads have no texture; they take the first size.
constexpr Vec2 kCorner{2, 2};
constexpr float kTurnDegrees = 30.0f;

std::shared_ptr<const Texture> Opaque(Size size) {
  std::shared_ptr<Texture> texture = Texture::Create(size.width, size.height);
  if (!texture) return nullptr;
  SDL_Surface* pixels = texture->surface();
  if (pixels) SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 255, 255, 255, 255));
  return texture;
}

std::array<Vec2, 4> Turned(std::array<Vec2, 4> corners) {
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const float radians = kTurnDegrees * 3.14159265f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  for (Vec2& corner : corners) {
    const Vec2 away = corner - centre;
    corner = centre + Vec2{away.x * c - away.y * s, away.x * s + away.y * c};
  }
  return corners;
}

DrawQuad QuadFor(const Draw& draw, Size size, std::shared_ptr<const Texture> texture) {
  const bool stretched = draw.shape == Shape::Stretched;
  const float width = static_cast<float>(stretched ? size.width * 2 + 1 : size.width);
  const float height = static_cast<float>(stretched ? size.height * 2 + 1 : size.height);
  DrawQuad quad;
  quad.corners = {kCorner, kCorner + Vec2{0, height}, kCorner + Vec2{width, height},
                  kCorner + Vec2{width, 0}};
  if (draw.shape == Shape::Turned) quad.corners = Turned(quad.corners);
  if (draw.shape == Shape::MirroredAcross) quad.uv = {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}};
  if (draw.shape == Shape::MirroredUpDown) quad.uv = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
  if (draw.clip == Clip::HalfOfIt) quad.clip = Rect{kCorner.x, kCorner.y, width * 0.5f, height};
  quad.texture = std::move(texture);
  quad.tint = draw.tint;
  return quad;
}

}  // namespace

RendererWarmUp::RendererWarmUp() {
  for (const Draw& draw : kDraws) states_.Add(QuadFor(draw, kTextureSizes[0], nullptr));
  for (Size size : kTextureSizes) {
    std::shared_ptr<const Texture> texture = Opaque(size);
    if (!texture) continue;
    for (const Draw& draw : kDraws) states_.Add(QuadFor(draw, size, texture));
  }
}

bool RendererWarmUp::DrawOnce(DrawListRenderer& drawer, std::string* error) const {
  return drawer.DrawOver(states_, error);
}

}  // namespace engine
