#include "games/take_the_quiz/take_the_quiz_scene.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/time_ui.h"
#include "games/frame/scene_kit.h"
#include "games/take_the_quiz/time_quiz_clock.h"
#include "games/take_the_quiz/time_quiz_control.h"
#include "services/language/language_translation.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using scene_kit::Bind;
using scene_kit::MakeSprite;

constexpr engine::Color kSky = engine::Color::Hex(0x9ad9f7);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr const char* kArt = "Games/TakeTheQuiz/";
// Shared with "Set the time": the same sky, buttons and counters.
constexpr const char* kSharedArt = "Games/SetTheTime/";

// The clocks' row, in canvas units; the right clock grows at the row's centre.
constexpr engine::Vec3 kRowPosition{0, -150, 0};
constexpr float kRowScale = 0.7f;
constexpr std::array<float, 4> kClockX{-675, -225, 225, 675};
constexpr float kFaceRadius = 2.56f;
constexpr float kHintScale = 120.0f;
constexpr engine::Vec3 kHintOffset{60, -190, 0};

std::string Art(const char* name) {
  return std::string(kArt) + name;
}
std::string SharedArt(const char* name) {
  return std::string(kSharedArt) + name;
}

engine::Color Clear(engine::Color color) {
  color.a = 0.0f;
  return color;
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-760, 160, 0}, 60, 1},
    {"Cloud", "Games/SetTheTime/cloud", {820, 90, 0}, 50, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -460, 0}, 100, 2},
};

TimeQuizClock* BuildClock(GameObject* row, int index, TimeQuizControl& control) {
  GameObject* object = GameObject::Create("Clock" + std::to_string(index + 1), row);
  object->transform().SetLocalPosition({kClockX[static_cast<std::size_t>(index)], 0, 0});
  object->transform().SetLocalScale({TimeQuizClock::kShownScale, TimeQuizClock::kShownScale, 1});
  object->AddComponent<engine::CircleCollider2D>()->radius = kFaceRadius;
  auto* skin = object->AddComponent<TimeUI>();
  auto* clock = object->AddComponent<TimeQuizClock>();
  skin->clockBase = MakeSprite("Face", object, "", {}, 1, 10);
  skin->hourHand = MakeSprite("Hour", object, "", {}, 1, 11);
  skin->minuteHand = MakeSprite("Minute", object, "", {}, 1, 12);
  for (engine::SpriteRenderer* part :
       {skin->clockBase.get(), skin->hourHand.get(), skin->minuteHand.get()}) {
    part->SetColor({1, 1, 1, 0});
    clock->parts.push_back(part);
  }
  clock->movingHands = {&skin->minuteHand->gameObject(), &skin->hourHand->gameObject()};
  clock->correctIcon = MakeSprite("Correct", object, Art("tick"), {1.75f, -1.75f, 0}, 1, 14);
  clock->wrongIcon =
      &MakeSprite("Wrong", object, Art("cross"), {1.75f, 1.75f, 0}, 0.9f, 14)->gameObject();
  clock->timeControl = &control;
  return clock;
}

void BuildClocks(GameObject* canvas, TimeQuizControl& control) {
  GameObject* row = GameObject::Create("Clocks", canvas);
  row->transform().SetLocalPosition(kRowPosition);
  row->transform().SetLocalScale({kRowScale, kRowScale, 1});
  for (int i = 0; i < static_cast<int>(kClockX.size()); ++i)
    control.clocks.push_back(BuildClock(row, i, control));
  control.hintHand =
      &MakeSprite("HintHand", row, SharedArt("hint_hand"), {}, kHintScale, 40)->gameObject();
  control.hintOffset = kHintOffset;
}

void BuildBanner(GameObject* canvas, TimeQuizControl& control) {
  engine::Image* banner = ui::MakeImage(
      "QuestionBanner", canvas, ui::At(0.5f, 1, {0, -300}, {1300, 232}), Art("question_banner"));
  banner->SetRaycastTarget(false);
  GameObject* parent = &banner->gameObject();
  control.display1 = ui::MakeText("Display1", parent, ui::At(0.5f, 0.5f, {0, 50}, {1060, 80}), "",
                                  50, Clear(kInk));
  control.display = ui::MakeText("Display", parent, ui::At(0.5f, 0.5f, {0, -40}, {1060, 100}), "",
                                 72, Clear(engine::Color::Hex(0xe5572f)));
  for (engine::Text* text : {control.display1.get(), control.display.get()}) {
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(24);
    text->SetResizeTextMaxSize(text->fontSize());
  }
}

void BuildAudio(GameObject* canvas, TimeQuizControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, TimeQuizControl::kAudioSlots);
  scene_kit::SetSlotClip(sources, TimeQuizControl::kRightSlot, SoundClips::kRightAnswer, false);
  scene_kit::SetSlotClip(sources, TimeQuizControl::kWrongSlot, SoundClips::kWrongAnswer, false);
}

}  // namespace

void BuildTakeTheQuizScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimeQuizControl>();
  canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  BuildClocks(canvas, *control);
  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  control->correct =
      scene_kit::MakeScorePill("Correct", canvas, {-380, -80}, SharedArt("score_right"), kInk);
  control->wrong =
      scene_kit::MakeScorePill("Wrong", canvas, {-140, -80}, SharedArt("score_wrong"), kInk);
  BuildBanner(canvas, *control);
  BuildAudio(canvas, *control);
}
