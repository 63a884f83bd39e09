#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/button.h"

namespace engine {
class Camera;
class Canvas;
class SpriteRenderer;
}  // namespace engine

// The pieces every game scene is built from.
namespace scene_kit {

// A sprite child at `position`, scaled evenly; no picture when `path` is empty.
engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, float scale,
                                   int order);
// The game's canvas, drawn through the scene camera so that sprites and UI share one space.
engine::Canvas* MakeGameCanvas(engine::GameObject* object, engine::Camera* camera);

// Calls `method` of `control` on every click, as long as the control lives.
template <class Control, class Method>
void Bind(engine::Button* button, Control& control, Method method) {
  button->onClick().Connect([control = engine::Ref<Control>(&control), method] {
    if (control) (control.get()->*method)();
  });
}

}  // namespace scene_kit
