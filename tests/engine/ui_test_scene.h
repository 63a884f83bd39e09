#pragma once

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic_raycaster.h"
#include "engine/render/image.h"

namespace ui_test {

// From the source tree's resources folder, not __FILE__: ccache's base_dir makes __FILE__
// relative to the build folder, which the tests do not run in.
inline std::filesystem::path FixturesRoot() {
  return std::filesystem::path(HORLUNE_TESTS_SOURCE_DIR) / "engine" / "fixtures";
}

// A rect transform object placed by anchors, offsets and pivot.
inline engine::GameObject* UiObject(std::string name, engine::GameObject* parent,
                                    engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                    engine::Vec2 sizeDelta = {0, 0},
                                    engine::Vec2 anchoredPosition = {0, 0},
                                    engine::Vec2 pivot = {0.5f, 0.5f}) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  engine::Transform& rect = object->transform();
  rect.MakeRect();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(sizeDelta);
  rect.SetAnchoredPosition(anchoredPosition);
  rect.SetPivot(pivot);
  return object;
}

inline engine::Canvas* MakeCanvas(std::string name, int sortingOrder = 0) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name));
  object->transform().MakeRect();
  auto* canvas = object->AddComponent<engine::Canvas>();
  object->AddComponent<engine::GraphicRaycaster>();
  canvas->SetSortingOrder(sortingOrder);
  return canvas;
}

// An image stretched over its parent with the given anchors.
inline engine::Image* MakeImage(std::string name, engine::GameObject* parent,
                                engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::Color color = engine::Color::White()) {
  auto* image =
      UiObject(std::move(name), parent, anchorMin, anchorMax)->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

}  // namespace ui_test
