#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Canvas;

// Where a graphic is being drawn: its root canvas and the clip of the masks above it.
struct UiDrawContext {
  const Canvas& canvas;
  std::optional<Rect> clip;
};

// A UI element that draws inside its rect transform and can be the target of a pointer.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // A colour the element is multiplied with while a selectable shows a state (pressed, disabled).
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }

  // The root canvas that draws this graphic; null outside any canvas.
  Canvas* canvas() const;
  // Whether a screen point falls inside the rect, as seen through `canvas`.
  bool Contains(Vec2 screenPoint, const Canvas& canvas) const;

  virtual void AppendTo(DrawList& list, const UiDrawContext& context) = 0;

  void Awake() override;

 protected:
  Color DrawColor() const;
  // Adds a quad whose corners are given in the graphic's local space.
  void AppendLocalQuad(DrawList& list, const UiDrawContext& context,
                       const std::array<Vec2, 4>& localCorners,
                       std::shared_ptr<const Texture> texture, const std::array<Vec2, 4>& uv,
                       Color tint) const;
  DrawQuad LocalQuad(const UiDrawContext& context, const std::array<Vec2, 4>& localCorners,
                     std::shared_ptr<const Texture> texture, const std::array<Vec2, 4>& uv,
                     Color tint) const;
  static std::array<Vec2, 4> Corners(const Rect& local);
  // The whole texture, upright, in the corner order of Corners.
  static constexpr std::array<Vec2, 4> kWholeTexture{Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0},
                                                     Vec2{1, 1}};

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
