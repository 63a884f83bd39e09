#include "games/frame/scene_kit.h"

#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/clock/time_ui.h"
#include "games/frame/game_frame.h"
#include "games/frame/touch_surface.h"
#include "services/input/movement_utils.h"
#include "services/input/player_utils.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/ui_builder.h"

namespace scene_kit {

namespace {

// The pictures every game shares: buttons, counters and the hint card.
constexpr const char* kSharedArt = "Games/SetTheTime/";

std::string SharedArt(const char* name) {
  return std::string(kSharedArt) + name;
}

}  // namespace

engine::SpriteRenderer* MakeSprite(std::string name, engine::GameObject* parent,
                                   const std::string& path, engine::Vec3 position, float scale,
                                   int order) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalScale({scale, scale, 1});
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  if (!path.empty()) renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

engine::GameObject* MakeSceneCanvas(engine::Color sky) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(sky);

  engine::GameObject* object = engine::GameObject::Create("Canvas");
  engine::Canvas* canvas = ui::MakeCanvas(object, 0);
  canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  return object;
}

engine::SpriteRenderer* MakeNightRoom(engine::GameObject* canvas) {
  return MakeSprite("NightRoom", canvas, "Clocks/NightRoom", {}, 160, 5);
}

void MakeBackdrop(engine::GameObject* canvas, std::span<const BackdropSprite> sprites) {
  engine::GameObject* background = engine::GameObject::Create("GameBackground", canvas);
  for (const BackdropSprite& sprite : sprites)
    MakeSprite(sprite.name, background, sprite.picture, sprite.position, sprite.scale,
               sprite.order);
}

ClockFace* MakeClock(engine::GameObject* canvas, engine::Vec2 position, float scale) {
  engine::GameObject* clock = engine::GameObject::Create("Clock", canvas);
  clock->transform().SetLocalPosition({position.x, position.y, 0});
  clock->transform().SetLocalScale({scale, scale, 1});
  auto* skin = clock->AddComponent<TimeUI>();
  auto* face = clock->AddComponent<ClockFace>();
  skin->clockBase = MakeSprite("Face", clock, "", {}, 1, 10);
  skin->hourHand = MakeSprite("HourHand", clock, "", {}, 1, 11);
  skin->minuteHand = MakeSprite("MinuteHand", clock, "", {}, 1, 12);
  face->movingHands = {&skin->minuteHand->gameObject(), &skin->hourHand->gameObject()};
  return face;
}

void MakeSkyWindow(ClockFace& face, engine::Vec3 position) {
  engine::GameObject* window = engine::GameObject::Create("SkyWindow", &face.gameObject());
  window->transform().SetLocalPosition(position);
  face.nightSky = &MakeSprite("NightSky", window, "Clocks/NightSky", {}, 0.122f, 8)->gameObject();
  MakeSprite("Frame", window, SharedArt("sky_window"), {}, 0.5f, 9);
}

engine::CircleCollider2D* MakeFinger(engine::GameObject* canvas, engine::Ref<PlayerUtils>& relay,
                                     float radius) {
  engine::SpriteRenderer* finger = MakeSprite("Finger", canvas, "", {}, 1, 30);
  auto* collider = finger->gameObject().AddComponent<engine::CircleCollider2D>();
  collider->radius = radius;
  collider->SetEnabled(false);
  relay = finger->gameObject().AddComponent<PlayerUtils>();
  return collider;
}

void MakeTouchArea(engine::GameObject* canvas, engine::CircleCollider2D& finger) {
  engine::GameObject* area = ui::MakeRect("TouchArea", canvas, ui::Fill());
  area->AddComponent<TouchSurface>();
  area->AddComponent<MovementUtils>()->playerCollid = &finger;
}

engine::Text* MakeScorePill(const char* name, engine::GameObject* canvas, engine::Vec2 position,
                            const std::string& picture, engine::Color ink) {
  engine::Image* pill = ui::MakeImage(name, canvas, ui::At(1, 1, position, {210, 96}), picture);
  pill->SetRaycastTarget(false);
  return ui::MakeText("Count", &pill->gameObject(), ui::At(0.5f, 0.5f, {42, 2}, {110, 80}), "0", 56,
                      ink);
}

engine::Button* MakeHomeButton(engine::GameObject* canvas) {
  return ui::MakePressButton("HomeButton", canvas, ui::At(0, 1, {100, -100}, {150, 150}),
                             SharedArt("home_button"));
}

void MakeAmPmHintPanel(engine::GameObject* canvas, GameFrame& control, LanguageTranslation& texts,
                       const char* messageKey, engine::Color ink) {
  engine::GameObject* panel = ui::MakeRect("HintPanel", canvas, ui::Fill());
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0.05f, 0.1f, 0.25f, 0.55f});
  engine::Image* card =
      ui::MakeImage("Card", panel, ui::At(0.5f, 0.5f, {0, 0}, {980, 600}), SharedArt("hint_card"));
  engine::GameObject* inside = &card->gameObject();
  ui::MakeImage("Picture", inside, ui::At(0.5f, 0.5f, {0, 120}, {520, 220}), SharedArt("ampm_hint"))
      ->SetRaycastTarget(false);
  engine::Text* message =
      ui::MakeText(messageKey, inside, ui::At(0.5f, 0.5f, {0, -130}, {900, 240}), "", 46, ink);
  texts.textTranslations.push_back(message);
  Bind(ui::MakePressButton("CloseButton", inside, ui::At(1, 1, {-30, -30}, {110, 110}),
                           SharedArt("close_button")),
       control, &GameFrame::CloseHintPanel);
  control.hintPanel = panel;
  panel->SetActive(false);
}

void MakeAudioSlots(engine::GameObject* canvas,
                    std::vector<engine::Ref<engine::AudioSource>>& sources, int slots) {
  engine::GameObject* audio = engine::GameObject::Create("GameAudio", canvas);
  for (int slot = 0; slot < slots; ++slot) {
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sources.push_back(source);
  }
}

void SetSlotClip(std::vector<engine::Ref<engine::AudioSource>>& sources, int slot, const char* clip,
                 bool loop) {
  engine::AudioSource* source = sources[static_cast<std::size_t>(slot)].get();
  source->clip = engine::AudioClips::Load(clip);
  source->loop = loop;
}

}  // namespace scene_kit
