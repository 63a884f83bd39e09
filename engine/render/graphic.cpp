#include "engine/render/graphic.h"

#include <utility>

#include "engine/render/canvas.h"

namespace engine {

void Graphic::Awake() {
  transform().MakeRect();
}

Canvas* Graphic::canvas() const {
  Canvas* nearest = gameObject().GetComponentInParent<Canvas>();
  return nearest ? nearest->rootCanvas() : nullptr;
}

bool Graphic::Contains(Vec2 screenPoint, const Canvas& canvas) const {
  Vec3 local = transform().InverseTransformPoint(canvas.ScreenToWorld(screenPoint));
  return transform().rect().Contains(local.xy());
}

Color Graphic::DrawColor() const {
  return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
          color_.a * stateTint_.a};
}

std::array<Vec2, 4> Graphic::Corners(const Rect& local) {
  return {Vec2{local.x, local.y}, Vec2{local.x, local.y + local.height},
          Vec2{local.x + local.width, local.y + local.height},
          Vec2{local.x + local.width, local.y}};
}

void Graphic::AppendLocalQuad(DrawList& list, const UiDrawContext& context,
                              const std::array<Vec2, 4>& localCorners,
                              std::shared_ptr<const Texture> texture, const std::array<Vec2, 4>& uv,
                              Color tint) const {
  list.Add(LocalQuad(context, localCorners, std::move(texture), uv, tint));
}

DrawQuad Graphic::LocalQuad(const UiDrawContext& context, const std::array<Vec2, 4>& localCorners,
                            std::shared_ptr<const Texture> texture, const std::array<Vec2, 4>& uv,
                            Color tint) const {
  DrawQuad quad;
  for (int i = 0; i < 4; ++i)
    quad.corners[i] = context.canvas.WorldToScreen(transform().TransformPoint(localCorners[i]));
  quad.texture = std::move(texture);
  quad.uv = uv;
  quad.tint = tint;
  quad.clip = context.clip;
  return quad;
}

}  // namespace engine
