#include "engine/render/sprite.h"

#include <utility>

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Vec2 size, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      size_(size),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : kDefaultPixelsPerUnit) {}

Rect Sprite::bounds() const {
  Vec2 size = size_ / pixelsPerUnit_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

}  // namespace engine
