#include "engine/render/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/graphic.h"
#include "engine/render/graphic_raycaster.h"
#include "engine/render/screen_layers.h"
#include "engine/render/ui_tree.h"

namespace engine {
namespace {

float Divide(float value, float by) {
  return by == 0.0f ? value : value / by;
}

}  // namespace

void Canvas::Awake() {
  transform().MakeRect();
}

void Canvas::OnEnable() {
  ScreenLayers::Add(this);
  UpdateLayout();
}

void Canvas::OnDisable() {
  ScreenLayers::Remove(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  UpdateLayout();
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  ScreenLayers::Raise(this);
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  UpdateLayout();
}

const Camera* Canvas::BoundCamera() const {
  return renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  float scale = scaler->ScaleFor(Screen::width(), Screen::height());
  return scale > 0.0f ? scale : 1.0f;
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    for (Canvas* canvas : o->GetComponents<Canvas>())
      if (canvas->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    for (Canvas* canvas : o->GetComponents<Canvas>())
      if (canvas->enabled()) root = canvas;
  return root;
}

void Canvas::UpdateLayout() {
  if (!isRootCanvas()) return;
  Transform& rect = transform();
  rect.MakeRect();
  float width = static_cast<float>(Screen::width());
  float height = static_cast<float>(Screen::height());
  float scale = scaleFactor();
  rect.SetSizeDelta({width / scale, height / scale});

  const Camera* camera = BoundCamera();
  float worldPerPixel = camera && height > 0.0f ? 2.0f * camera->orthographicSize() / height : 1.0f;
  float worldScale = scale * worldPerPixel;
  Vec3 parentScale = rect.parent() ? rect.parent()->lossyScale() : Vec3{1, 1, 1};
  rect.SetLocalScale({Divide(worldScale, parentScale.x), Divide(worldScale, parentScale.y),
                      Divide(worldScale, parentScale.z)});
  rect.SetEulerZ(0.0f);

  Vec3 centre = camera ? camera->transform().position() + Vec3{0, 0, planeDistance_}
                       : Vec3{width * 0.5f, height * 0.5f, 0};
  Vec2 pivot = rect.pivot();
  rect.SetPosition(centre + Vec3{(pivot.x - 0.5f) * width * worldPerPixel,
                                 (pivot.y - 0.5f) * height * worldPerPixel, 0});
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  const Camera* camera = BoundCamera();
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
  const Camera* camera = BoundCamera();
  if (camera) return camera->ScreenToWorldPoint({screen.x, screen.y, planeDistance_});
  return {screen.x, screen.y, transform().position().z};
}

Vec2 Canvas::ScreenToLocalPoint(const Transform& rect, Vec2 screen) {
  Canvas* nearest = rect.gameObject().GetComponentInParent<Canvas>();
  Vec3 world = nearest ? nearest->rootCanvas()->ScreenToWorld(screen) : Vec3{screen.x, screen.y, 0};
  return rect.InverseTransformPoint(world).xy();
}

bool Canvas::screenOverlay() const {
  return BoundCamera() == nullptr;
}

bool Canvas::layerActive() const {
  return isActiveAndEnabled() && isRootCanvas();
}

void Canvas::Draw(DrawList& list) {
  UpdateLayout();
  UiTree::Visit(*this, [&](Graphic& graphic, const std::optional<Rect>& clip) {
    graphic.AppendTo(list, {*this, clip});
  });
}

GameObject* Canvas::Raycast(Vec2 screenPoint) {
  const GraphicRaycaster* raycaster = GetComponent<GraphicRaycaster>();
  if (!raycaster || !raycaster->enabled()) return nullptr;
  UpdateLayout();
  return raycaster->Raycast(*this, screenPoint);
}

}  // namespace engine
