#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {

class Camera;
class DrawList;

// Where a world object lies in the one drawing and hit-testing order: by sorting layer, then
// order in the layer, then farther (larger z) first, then scene order.
struct WorldSortKey {
  int layer = 0;
  int order = 0;
  float z = 0.0f;
  int sceneIndex = 0;

  // True when `a` is drawn before (below) `b`.
  static bool Below(const WorldSortKey& a, const WorldSortKey& b);
};

// Draws a sprite in the world at its object's transform.
class SpriteRenderer : public Component {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  // An unknown layer name is kept, warned about and sorted as "Default".
  void SetSortingLayerName(std::string_view name);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The world-space box around the drawn sprite; empty at the object's position without a sprite.
  Rect bounds() const;
  WorldSortKey SortKey(int sceneIndex) const;
  void AppendTo(DrawList& list, const Camera& camera) const;

 private:
  void LocalCorners(Vec3 corners[4]) const;

  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace engine
