#include "games/stop_the_clock/stop_the_clock_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/button.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/frame/scene_kit.h"
#include "games/stop_the_clock/time_stop_control.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;

constexpr engine::Color kSky = engine::Color::Hex(0x9ad9f7);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kSpeedLabel{97.0f / 255.0f, 73.0f / 255.0f, 87.0f / 255.0f, 1.0f};
constexpr const char* kArt = "Games/StopTheClock/";
// Shared with "Set the time": the same sky, card, buttons and counters.
constexpr const char* kSharedArt = "Games/SetTheTime/";
constexpr const char* kTapToStartKey = "timegame_stoptime_taptostart";

constexpr float kClockScale = 150.0f;
constexpr Vec2 kClockPosition{-405.0f, -30.0f};
constexpr Vec2 kQuestionAt{480.0f, 150.0f};
constexpr Vec2 kQuestionSize{680.0f, 400.0f};
// The start card's own shape, as wide as the question card.
constexpr Vec2 kStartCardSize{680.0f, 376.0f};
constexpr int kSpeeds = 3;
constexpr float kSpeedSpacing = 190.0f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}
std::string SharedArt(const char* name) {
  return std::string(kSharedArt) + name;
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-90, 455, 0}, 70, 1},
    {"Cloud", "Games/SetTheTime/cloud", {760, 330, 0}, 55, 1},
    {"Cloud", "Games/SetTheTime/cloud", {-880, -130, 0}, 80, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -460, 0}, 100, 2},
};

void BuildClock(GameObject* canvas, TimeStopControl& control) {
  control.clockFace = scene_kit::MakeClock(canvas, kClockPosition, kClockScale);
}

void BuildQuestionCard(GameObject* canvas, TimeStopControl& control) {
  engine::Image* card =
      ui::MakeImage("QuestionCard", canvas, ui::At(0.5f, 0.5f, kQuestionAt, kQuestionSize),
                    SharedArt("question_card"));
  card->SetRaycastTarget(false);
  GameObject* parent = &card->gameObject();
  control.stopTheClockAt = ui::MakeText("StopTheClockAt", parent,
                                        ui::At(0.5f, 0.5f, {0, 105}, {600, 110}), "", 50, kInk);
  control.stopTheClockAt->SetResizeTextForBestFit(true);
  control.stopTheClockAt->SetResizeTextMinSize(24);
  control.stopTheClockAt->SetResizeTextMaxSize(50);
  control.display =
      ui::MakeText("Display", parent, ui::At(0.5f, 0.5f, {0, -50}, {620, 200}), "", 160, kInk);
  control.display->SetResizeTextForBestFit(true);
  control.display->SetResizeTextMinSize(60);
  control.display->SetResizeTextMaxSize(160);
}

void BuildSpeedButtons(GameObject* canvas, TimeStopControl& control) {
  GameObject* row = ui::MakeRect("Speeds", canvas, ui::At(0.5f, 0.5f, {480, -150}, {600, 120}));
  for (int i = 0; i < kSpeeds; ++i) {
    const float x = (static_cast<float>(i) - (kSpeeds - 1) / 2.0f) * kSpeedSpacing;
    engine::Button* button =
        ui::MakePressButton("Speed" + std::to_string(i + 1), row,
                            ui::At(0.5f, 0.5f, {x, 0}, {160, 120}), Art("speed_button"));
    control.speedButtons.push_back(button->gameObject().GetComponent<engine::Image>());
    engine::Text* label =
        ui::MakeText("Label", &button->gameObject(), ui::At(0.5f, 0.5f, {28, 4}, {80, 90}),
                     std::to_string(i + 1), 64, kSpeedLabel);
    label->SetRaycastTarget(false);
    control.speedLabels.push_back(label);
    button->onClick().Connect([owner = engine::Ref<TimeStopControl>(&control), i] {
      if (owner) owner->SetSpeed(i);
    });
  }
}

void BuildTapPanel(GameObject* canvas, TimeStopControl& control, LanguageTranslation& texts) {
  engine::Button* panel = ui::MakeButton("TapToStart", canvas, ui::Fill(), "");
  panel->gameObject().GetComponent<engine::Image>()->SetColor({0.05f, 0.1f, 0.25f, 0.45f});
  GameObject* inside = &panel->gameObject();
  // Where the question will be, so the clock and the speed buttons stay in view.
  engine::Image* card = ui::MakeImage(
      "Card", inside, ui::At(0.5f, 0.5f, kQuestionAt, kStartCardSize), Art("start_card"));
  card->SetRaycastTarget(false);
  engine::Text* message = ui::MakeText(kTapToStartKey, &card->gameObject(),
                                       ui::At(0.5f, 0.5f, {0, -100}, {600, 100}), "", 60, kInk);
  message->SetRaycastTarget(false);
  message->SetResizeTextForBestFit(true);
  message->SetResizeTextMinSize(28);
  message->SetResizeTextMaxSize(64);
  texts.textTranslations.push_back(message);
  Bind(panel, control, &TimeStopControl::startGame);
  control.tapToStartScene = inside;
}

void BuildAudio(GameObject* canvas, TimeStopControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, TimeStopControl::kAudioSlots);
  scene_kit::SetSlotClip(sources, TimeStopControl::kTickSlot, SoundClips::kHandDragTick, false);
  scene_kit::SetSlotClip(sources, TimeStopControl::kRightSlot, SoundClips::kRightAnswer, false);
  scene_kit::SetSlotClip(sources, TimeStopControl::kWrongSlot, SoundClips::kWrongAnswer, false);
}

}  // namespace

void BuildStopTheClockScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimeStopControl>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  BuildClock(canvas, *control);
  control->correct =
      scene_kit::MakeScorePill("Correct", canvas, {-380, -80}, SharedArt("score_right"), kInk);
  control->wrong =
      scene_kit::MakeScorePill("Wrong", canvas, {-140, -80}, SharedArt("score_wrong"), kInk);
  BuildQuestionCard(canvas, *control);
  BuildSpeedButtons(canvas, *control);
  Bind(ui::MakePressButton("StopButton", canvas, ui::At(0.5f, 0.5f, {480, -350}, {200, 200}),
                           Art("stop_button")),
       *control, &TimeStopControl::checkSolved);
  BuildTapPanel(canvas, *control, *texts);
  // Above the tap panel, so that a speed can be chosen before the first round.
  canvas->transform().Find("Speeds")->SetSiblingIndex(canvas->childCount() - 1);
  // Above the tap panel, so that the way home is open between rounds too.
  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  BuildAudio(canvas, *control);
}
