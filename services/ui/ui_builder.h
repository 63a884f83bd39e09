#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/text_layouter.h"

namespace engine {
class Image;
class Text;
class Button;
class Canvas;
}  // namespace engine

// Small helpers that scene builders use to lay out their UI trees in canvas units.
namespace ui {

struct Placement {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 position;
  engine::Vec2 size{100, 100};
  engine::Vec2 pivot{0.5f, 0.5f};
};

// Centred on the anchor point (ax, ay) of the parent.
Placement At(float anchorX, float anchorY, engine::Vec2 position, engine::Vec2 size);
// Stretched over the whole parent.
Placement Fill();

// A screen-overlay canvas scaled from a 1920x1080 layout.
engine::Canvas* MakeCanvas(engine::GameObject* object, int sortingOrder);
engine::GameObject* MakeRect(std::string name, engine::GameObject* parent, const Placement& at);
engine::Image* MakeImage(std::string name, engine::GameObject* parent, const Placement& at,
                         std::string_view spritePath, engine::Color color = engine::Color::White());
engine::Text* MakeText(std::string name, engine::GameObject* parent, const Placement& at,
                       std::string text, int fontSize, engine::Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Button* MakeButton(std::string name, engine::GameObject* parent, const Placement& at,
                           std::string_view spritePath);

}  // namespace ui
