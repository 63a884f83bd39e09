#include "services/ui/ui_builder.h"

#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/fonts.h"
#include "engine/render/graphic_raycaster.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"

namespace ui {

Placement At(float anchorX, float anchorY, engine::Vec2 position, engine::Vec2 size) {
  return {{anchorX, anchorY}, {anchorX, anchorY}, position, size, {0.5f, 0.5f}};
}

Placement Fill() {
  return {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
}

engine::Canvas* MakeCanvas(engine::GameObject* object, int sortingOrder) {
  object->transform().MakeRect();
  object->SetLayer(engine::kUiLayer);
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = object->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  object->AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

engine::GameObject* MakeRect(std::string name, engine::GameObject* parent, const Placement& at) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  engine::Transform& t = object->transform();
  t.MakeRect();
  t.SetAnchors(at.anchorMin, at.anchorMax);
  t.SetPivot(at.pivot);
  t.SetAnchoredPosition(at.position);
  t.SetSizeDelta(at.size);
  return object;
}

engine::Image* MakeImage(std::string name, engine::GameObject* parent, const Placement& at,
                         std::string_view spritePath, engine::Color color) {
  auto* image = MakeRect(std::move(name), parent, at)->AddComponent<engine::Image>();
  if (!spritePath.empty()) image->SetSprite(engine::Sprites::Load(spritePath));
  image->SetColor(color);
  return image;
}

engine::Text* MakeText(std::string name, engine::GameObject* parent, const Placement& at,
                       std::string text, int fontSize, engine::Color color,
                       engine::TextAnchor alignment) {
  auto* label = MakeRect(std::move(name), parent, at)->AddComponent<engine::Text>();
  label->SetText(std::move(text));
  label->SetFont(engine::Fonts::Default());
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetRaycastTarget(false);
  // A label whose font is a little taller than its box still shows; truncating would hide it.
  label->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return label;
}

engine::Button* MakeButton(std::string name, engine::GameObject* parent, const Placement& at,
                           std::string_view spritePath) {
  engine::Image* image = MakeImage(std::move(name), parent, at, spritePath);
  return image->gameObject().AddComponent<engine::Button>();
}

}  // namespace ui
