#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/button.h"

namespace engine {
class SpriteRenderer;
}

// Small pieces the city's scene builders share.
namespace city_scene_kit {

inline constexpr const char* kArt = "City/";

// A sprite child at a local position, on a sorting layer.
engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, int order,
                                   const char* layer = "Default");

// Calls `method` of `control` on every click, as long as the control lives.
template <class Control, class Method>
void Bind(engine::Button* button, Control& control, Method method) {
  button->onClick().Connect([control = engine::Ref<Control>(&control), method] {
    if (control) (control.get()->*method)();
  });
}

}  // namespace city_scene_kit
