#include "games/set_the_time/set_the_time_scene.h"

#include <string>
#include <utility>

#include "games/frame/scene_kit.h"
#include "services/input/movement_utils.h"
#include "services/input/player_utils.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/clock/time_ui.h"
#include "games/frame/touch_surface.h"
#include "games/set_the_time/set_the_time_control.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;
using scene_kit::MakeGameCanvas;
using scene_kit::MakeSprite;

constexpr engine::Color kSky = engine::Color::Hex(0x9ad9f7);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr const char* kArt = "Games/SetTheTime/";
constexpr const char* kAmPmHintKey = "timegame_settime_hint_ampm";

// Sprites under the canvas are sized in canvas units: one clock unit is this many.
constexpr float kClockScale = 150.0f;
constexpr Vec2 kClockPosition{-405.0f, -30.0f};
// The face's ring has a radius of 2.5 clock units; the hit zone reaches a little past it.
constexpr float kHitZoneRadius = 2.6f;
constexpr float kFingerRadius = 12.0f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

void BuildBackground(GameObject* canvas) {
  GameObject* background = GameObject::Create("GameBackground", canvas);
  MakeSprite("Cloud", background, Art("cloud"), {-90, 455, 0}, 70, 1);
  MakeSprite("Cloud", background, Art("cloud"), {760, 330, 0}, 55, 1);
  MakeSprite("Cloud", background, Art("cloud"), {-880, -130, 0}, 80, 1);
  MakeSprite("Hills", background, Art("hills"), {0, -460, 0}, 100, 2);
}

void BuildSkyWindow(GameObject* clock, ClockFace& face) {
  GameObject* window = GameObject::Create("SkyWindow", clock);
  window->transform().SetLocalPosition({2.9f, 2.45f, 0});
  face.nightSky = &MakeSprite("NightSky", window, "Clocks/NightSky", {}, 0.122f, 8)->gameObject();
  MakeSprite("Frame", window, Art("sky_window"), {}, 0.5f, 9);
}

void BuildClock(GameObject* canvas, SetTheTimeControl& control, engine::SpriteRenderer& night) {
  GameObject* clock = GameObject::Create("Clock", canvas);
  clock->transform().SetLocalPosition({kClockPosition.x, kClockPosition.y, 0});
  clock->transform().SetLocalScale({kClockScale, kClockScale, 1});
  auto* skin = clock->AddComponent<TimeUI>();
  auto* face = clock->AddComponent<ClockFace>();
  skin->clockBase = MakeSprite("Face", clock, "", {}, 1, 10);
  skin->hourHand = MakeSprite("HourHand", clock, "", {}, 1, 11);
  skin->minuteHand = MakeSprite("MinuteHand", clock, "", {}, 1, 12);
  face->movingHands = {&skin->minuteHand->gameObject(), &skin->hourHand->gameObject()};
  face->nightRoom = &night;
  BuildSkyWindow(clock, *face);
  control.drag.clickOnClock = GameObject::Create("Centre", clock);
  GameObject* hitZone = GameObject::Create("HitZone", clock);
  hitZone->SetTag("HitZone");
  hitZone->AddComponent<engine::CircleCollider2D>()->radius = kHitZoneRadius;
  // The control puts it at the minute hand's tip whenever it draws the clock.
  control.hintHand = &MakeSprite("HintHand", clock, Art("hint_hand"), {}, 0.55f, 20)->gameObject();
  control.clockFace = face;
}

engine::CircleCollider2D* BuildFinger(GameObject* canvas, SetTheTimeControl& control) {
  engine::SpriteRenderer* finger = MakeSprite("Finger", canvas, "", {}, 1, 30);
  auto* collider = finger->gameObject().AddComponent<engine::CircleCollider2D>();
  collider->radius = kFingerRadius;
  collider->SetEnabled(false);
  control.controlCollid = finger->gameObject().AddComponent<PlayerUtils>();
  return collider;
}

void BuildTouchArea(GameObject* canvas, engine::CircleCollider2D& finger) {
  GameObject* area = ui::MakeRect("TouchArea", canvas, ui::Fill());
  area->AddComponent<TouchSurface>();
  area->AddComponent<MovementUtils>()->playerCollid = &finger;
}

engine::Text* BuildScore(const char* name, GameObject* canvas, Vec2 position, const char* picture) {
  engine::Image* pill =
      ui::MakeImage(name, canvas, ui::At(1, 1, position, {210, 96}), Art(picture));
  pill->SetRaycastTarget(false);
  return ui::MakeText("Count", &pill->gameObject(), ui::At(0.5f, 0.5f, {42, 2}, {110, 80}), "0", 56,
                      kInk);
}

void BuildQuestionCard(GameObject* canvas, SetTheTimeControl& control) {
  engine::Image* card = ui::MakeImage(
      "QuestionCard", canvas, ui::At(0.5f, 0.5f, {480, 20}, {680, 500}), Art("question_card"));
  GameObject* parent = &card->gameObject();
  control.setTimeTo =
      ui::MakeText("SetTimeTo", parent, ui::At(0.5f, 0.5f, {0, 160}, {620, 140}), "", 50, kInk);
  control.display =
      ui::MakeText("Display", parent, ui::At(0.5f, 0.5f, {-40, -25}, {500, 220}), "", 180, kInk);
  control.ampmTxt = ui::MakeText("AmPm", parent, ui::At(0.5f, 0.5f, {255, -52}, {120, 90}), "", 58,
                                 engine::Color::Hex(0xe53935));
  control.onTheClockTxt =
      ui::MakeText("OnTheClock", parent, ui::At(0.5f, 0.5f, {0, -172}, {620, 80}), "", 46, kInk);
}

void BuildHintPanel(GameObject* canvas, SetTheTimeControl& control, LanguageTranslation& texts) {
  GameObject* panel = ui::MakeRect("HintPanel", canvas, ui::Fill());
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0.05f, 0.1f, 0.25f, 0.55f});
  engine::Image* card =
      ui::MakeImage("Card", panel, ui::At(0.5f, 0.5f, {0, 0}, {980, 600}), Art("hint_card"));
  GameObject* inside = &card->gameObject();
  ui::MakeImage("Picture", inside, ui::At(0.5f, 0.5f, {0, 120}, {520, 220}), Art("ampm_hint"))
      ->SetRaycastTarget(false);
  engine::Text* message =
      ui::MakeText(kAmPmHintKey, inside, ui::At(0.5f, 0.5f, {0, -130}, {900, 240}), "", 46, kInk);
  texts.textTranslations.push_back(message);
  Bind(ui::MakePressButton("CloseButton", inside, ui::At(1, 1, {-30, -30}, {110, 110}),
                      Art("close_button")),
       control, &GameFrame::CloseHintPanel);
  control.hintPanel = panel;
  panel->SetActive(false);
}

void BuildAudio(GameObject* canvas, SetTheTimeControl& control) {
  GameObject* audio = GameObject::Create("GameAudio", canvas);
  for (int slot = 0; slot < SetTheTimeControl::kAudioSlots; ++slot) {
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    control.audioSource.push_back(source);
  }
  auto clipOn = [&](int slot, const char* clip, bool loop) {
    engine::AudioSource* source = control.audioSource[static_cast<std::size_t>(slot)].get();
    source->clip = engine::AudioClips::Load(clip);
    source->loop = loop;
  };
  clipOn(SetTheTimeControl::kSpinTickSlot, SoundClips::kClockSpinTick, true);
  clipOn(SetTheTimeControl::kRightSlot, SoundClips::kRightAnswer, false);
  clipOn(SetTheTimeControl::kWrongSlot, SoundClips::kWrongAnswer, false);
  clipOn(SetTheTimeControl::kDragTickSlot, SoundClips::kHandDragTick, true);
}

}  // namespace

void BuildSetTheTimeScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(kSky);

  GameObject* canvas = GameObject::Create("Canvas");
  MakeGameCanvas(canvas, camera);
  auto* control = canvas->AddComponent<SetTheTimeControl>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  BuildBackground(canvas);
  engine::SpriteRenderer* night = MakeSprite("NightRoom", canvas, "Clocks/NightRoom", {}, 160, 5);
  BuildClock(canvas, *control, *night);
  engine::CircleCollider2D* finger = BuildFinger(canvas, *control);
  BuildTouchArea(canvas, *finger);

  Bind(ui::MakePressButton("HomeButton", canvas, ui::At(0, 1, {100, -100}, {150, 150}),
                      Art("home_button")),
       *control, &GameFrame::backHome);
  control->correct = BuildScore("Correct", canvas, {-380, -80}, "score_right");
  control->wrong = BuildScore("Wrong", canvas, {-140, -80}, "score_wrong");
  BuildQuestionCard(canvas, *control);
  Bind(ui::MakePressButton("CheckButton", canvas, ui::At(0.5f, 0.5f, {480, -345}, {180, 180}),
                      Art("check_button")),
       *control, &SetTheTimeControl::checkSolved);
  BuildHintPanel(canvas, *control, *texts);
  BuildAudio(canvas, *control);
}
