#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// A picture to draw: a whole texture with its size in sprite pixels, a pivot and a world scale.
// The texture may hold more pixels than the sprite's size (vector art is rasterised larger so that
// it stays sharp); drawing always maps the whole texture onto the sprite's rect.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite(std::string name, std::shared_ptr<const Texture> texture, Vec2 size,
         Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  // In sprite pixels, origin at the lower-left corner.
  Rect rect() const { return {0, 0, size_.x, size_.y}; }
  // Normalised: (0, 0) is the lower-left corner, (1, 1) the upper-right.
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The sprite's extent in world units around its pivot at scale 1.
  Rect bounds() const;

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  Vec2 size_;
  Vec2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
