#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/core/log_text.h"
#include "engine/render/sorting_layers.h"

namespace engine {

bool WorldSortKey::Below(const WorldSortKey& a, const WorldSortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;
  return a.sceneIndex < b.sceneIndex;
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
  if (!SortingLayers::Exists(name))
    Log::Warning("SpriteRenderer: unknown sorting layer \"" + LogSafe(name) + "\" on \"" +
                 LogSafe(this->name()) + "\", drawn as Default");
  sortingLayerName_ = std::string(name);
}

WorldSortKey SpriteRenderer::SortKey(int sceneIndex) const {
  return {SortingLayers::IndexOf(sortingLayerName_), sortingOrder_, transform().position().z,
          sceneIndex};
}

// Lower-left, upper-left, upper-right, lower-right of the sprite in local units. A flipped
// sprite's box mirrors about its pivot; its texture is mirrored through the uv.
void SpriteRenderer::LocalCorners(Vec3 corners[4]) const {
  Rect box = sprite_->bounds();
  float left = flipX_ ? -(box.x + box.width) : box.x;
  float right = flipX_ ? -box.x : box.x + box.width;
  corners[0] = {left, box.y, 0};
  corners[1] = {left, box.y + box.height, 0};
  corners[2] = {right, box.y + box.height, 0};
  corners[3] = {right, box.y, 0};
}

Rect SpriteRenderer::bounds() const {
  Vec3 origin = transform().position();
  if (!sprite_) return {origin.x, origin.y, 0, 0};
  Vec3 corners[4];
  LocalCorners(corners);
  Vec2 low = transform().TransformPoint(corners[0]).xy();
  Vec2 high = low;
  for (const Vec3& corner : corners) {
    Vec2 world = transform().TransformPoint(corner).xy();
    low = {std::min(low.x, world.x), std::min(low.y, world.y)};
    high = {std::max(high.x, world.x), std::max(high.y, world.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void SpriteRenderer::AppendTo(DrawList& list, const Camera& camera) const {
  if (!sprite_ || !sprite_->texture()) return;
  Vec3 corners[4];
  LocalCorners(corners);
  DrawQuad quad;
  for (int i = 0; i < 4; ++i)
    quad.corners[i] = camera.WorldToScreenPoint(transform().TransformPoint(corners[i])).xy();
  if (flipX_) quad.uv = {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}};
  quad.texture = sprite_->texture();
  quad.tint = color_;
  list.Add(std::move(quad));
}

}  // namespace engine
