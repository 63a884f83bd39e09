#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// One quad of a frame, in screen pixels with the origin at the lower-left corner.
struct DrawQuad {
  // Lower-left, upper-left, upper-right, lower-right (as GetWorldCorners orders them).
  std::array<Vec2, 4> corners;
  // Null draws a quad filled with the tint.
  std::shared_ptr<const Texture> texture;
  // Texture coordinates of the corners, 0..1 with (0, 0) at the texture's top-left pixel.
  std::array<Vec2, 4> uv{Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};
  Color tint = Color::White();
  // Screen-space clip rectangle (lower-left origin); none draws unclipped.
  std::optional<Rect> clip;
  // Paints every pixel it covers: nothing under it shows there.
  bool opaque = false;

  bool operator==(const DrawQuad&) const = default;
};

// Everything one frame draws, back to front.
class DrawList {
 public:
  void Clear(Color background);
  void Add(DrawQuad quad);
  // Leaves out what lies under the topmost opaque quad that covers all of `screen`: none of it
  // could show, and pictures not drawn may rest.
  void DropCovered(const Rect& screen);

  Color background() const { return background_; }
  const std::vector<DrawQuad>& quads() const { return quads_; }

  // Same background and the same quads in the same order: the same pixels once drawn.
  bool operator==(const DrawList&) const = default;

 private:
  Color background_ = Color::Black();
  std::vector<DrawQuad> quads_;
};

}  // namespace engine
