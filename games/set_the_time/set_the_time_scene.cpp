#include "games/set_the_time/set_the_time_scene.h"

#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/frame/scene_kit.h"
#include "games/set_the_time/set_the_time_control.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;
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

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-90, 455, 0}, 70, 1},
    {"Cloud", "Games/SetTheTime/cloud", {760, 330, 0}, 55, 1},
    {"Cloud", "Games/SetTheTime/cloud", {-880, -130, 0}, 80, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -460, 0}, 100, 2},
};

void BuildClock(GameObject* canvas, SetTheTimeControl& control, engine::SpriteRenderer& night) {
  ClockFace* face = scene_kit::MakeClock(canvas, kClockPosition, kClockScale);
  GameObject* clock = &face->gameObject();
  face->nightRoom = &night;
  scene_kit::MakeSkyWindow(*face, {2.9f, 2.45f, 0});
  control.drag.clickOnClock = GameObject::Create("Centre", clock);
  GameObject* hitZone = GameObject::Create("HitZone", clock);
  hitZone->SetTag("HitZone");
  hitZone->AddComponent<engine::CircleCollider2D>()->radius = kHitZoneRadius;
  // The control puts it at the minute hand's tip whenever it draws the clock.
  control.hintHand = &MakeSprite("HintHand", clock, Art("hint_hand"), {}, 0.55f, 20)->gameObject();
  control.clockFace = face;
}

void BuildQuestionCard(GameObject* canvas, SetTheTimeControl& control) {
  engine::Image* card = ui::MakeImage(
      "QuestionCard", canvas, ui::At(0.5f, 0.5f, {480, 20}, {680, 500}), Art("question_card"));
  GameObject* parent = &card->gameObject();
  control.setTimeTo =
      ui::MakeText("SetTimeTo", parent, ui::At(0.5f, 0.5f, {0, 160}, {620, 140}), "", 50, kInk);
  control.display =
      ui::MakeText("Display", parent, ui::At(0.5f, 0.5f, {-70, -25}, {440, 220}), "", 180, kInk);
  control.ampmTxt = ui::MakeText("AmPm", parent, ui::At(0.5f, 0.5f, {235, -52}, {190, 90}), "", 58,
                                 engine::Color::Hex(0xe53935));
  // Some languages' words for the half of the day are long.
  control.ampmTxt->SetResizeTextForBestFit(true);
  control.ampmTxt->SetResizeTextMinSize(20);
  control.ampmTxt->SetResizeTextMaxSize(58);
  control.onTheClockTxt =
      ui::MakeText("OnTheClock", parent, ui::At(0.5f, 0.5f, {0, -172}, {620, 80}), "", 46, kInk);
}

void BuildAudio(GameObject* canvas, SetTheTimeControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, SetTheTimeControl::kAudioSlots);
  scene_kit::SetSlotClip(sources, SetTheTimeControl::kSpinTickSlot, SoundClips::kClockSpinTick,
                         true);
  scene_kit::SetSlotClip(sources, SetTheTimeControl::kRightSlot, SoundClips::kRightAnswer, false);
  scene_kit::SetSlotClip(sources, SetTheTimeControl::kWrongSlot, SoundClips::kWrongAnswer, false);
  scene_kit::SetSlotClip(sources, SetTheTimeControl::kDragTickSlot, SoundClips::kHandDragTick,
                         true);
}

}  // namespace

void BuildSetTheTimeScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<SetTheTimeControl>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  engine::SpriteRenderer* night = scene_kit::MakeNightRoom(canvas);
  BuildClock(canvas, *control, *night);
  engine::CircleCollider2D* finger =
      scene_kit::MakeFinger(canvas, control->controlCollid, kFingerRadius);
  scene_kit::MakeTouchArea(canvas, *finger);

  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  control->correct =
      scene_kit::MakeScorePill("Correct", canvas, {-380, -80}, Art("score_right"), kInk);
  control->wrong = scene_kit::MakeScorePill("Wrong", canvas, {-140, -80}, Art("score_wrong"), kInk);
  BuildQuestionCard(canvas, *control);
  Bind(ui::MakePressButton("CheckButton", canvas, ui::At(0.5f, 0.5f, {480, -345}, {180, 180}),
                           Art("check_button")),
       *control, &SetTheTimeControl::checkSolved);
  scene_kit::MakeAmPmHintPanel(canvas, *control, *texts, kAmPmHintKey, kInk);
  BuildAudio(canvas, *control);
}
