#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/button.h"

namespace engine {
class AudioSource;
class Camera;
class Canvas;
class CircleCollider2D;
class SpriteRenderer;
class Text;
}  // namespace engine
class ClockFace;
class GameFrame;
class LanguageTranslation;
class PlayerUtils;

// The pieces every game scene is built from.
namespace scene_kit {

// One sprite of the clouds-and-hills backdrop behind a game.
struct BackdropSprite {
  const char* name;
  const char* picture;
  engine::Vec3 position;
  float scale;
  int order;
};

// A sprite child at `position`, scaled evenly; no picture when `path` is empty.
engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, float scale,
                                   int order);
// The scene's "Main Camera", clearing to `sky`, and the game's "Canvas", drawn through that camera
// so that sprites and UI share one space.
engine::GameObject* MakeSceneCanvas(engine::Color sky);
// The night tint "NightRoom" over the whole canvas.
engine::SpriteRenderer* MakeNightRoom(engine::GameObject* canvas);
// The "GameBackground" group under the canvas, its sprites made in the table's order.
void MakeBackdrop(engine::GameObject* canvas, std::span<const BackdropSprite> sprites);
// A "Clock" under `canvas`: its face and two hands, drawn by a TimeUI skin.
ClockFace* MakeClock(engine::GameObject* canvas, engine::Vec2 position, float scale);
// The window by the clock that shows the sky of the hour, at `position` in clock units.
void MakeSkyWindow(ClockFace& face, engine::Vec3 position);
// The hidden sprite that follows the finger; `relay` gets its collision relay.
engine::CircleCollider2D* MakeFinger(engine::GameObject* canvas, engine::Ref<PlayerUtils>& relay,
                                     float radius);
// The full-screen area that turns pointer moves into moves of `finger`.
void MakeTouchArea(engine::GameObject* canvas, engine::CircleCollider2D& finger);
// A counter pill in the top right corner; returns its count text.
engine::Text* MakeScorePill(const char* name, engine::GameObject* canvas, engine::Vec2 position,
                            const std::string& picture, engine::Color ink);
// The top left button that leaves for the lobby; the caller binds it.
engine::Button* MakeHomeButton(engine::GameObject* canvas);
// The hidden panel that explains AM and PM, with its message under `messageKey`.
void MakeAmPmHintPanel(engine::GameObject* canvas, GameFrame& control, LanguageTranslation& texts,
                       const char* messageKey, engine::Color ink);
// The "GameAudio" object with `slots` silent sources, appended to `sources`.
void MakeAudioSlots(engine::GameObject* canvas,
                    std::vector<engine::Ref<engine::AudioSource>>& sources, int slots);
// Loads `clip` into one of the sources made by MakeAudioSlots.
void SetSlotClip(std::vector<engine::Ref<engine::AudioSource>>& sources, int slot, const char* clip,
                 bool loop);

// Calls `method` of `control` on every click, as long as the control lives.
template <class Control, class Method>
void Bind(engine::Button* button, Control& control, Method method) {
  button->onClick().Connect([control = engine::Ref<Control>(&control), method] {
    if (control) (control.get()->*method)();
  });
}

}  // namespace scene_kit
