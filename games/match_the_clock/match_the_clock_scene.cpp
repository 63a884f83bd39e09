#include "games/match_the_clock/match_the_clock_scene.h"

#include <array>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/time_ui.h"
#include "games/frame/scene_kit.h"
#include "games/match_the_clock/blink_effect.h"
#include "games/match_the_clock/digital_to_analog_control.h"
#include "services/input/player_utils.h"
#include "services/language/language_translation.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;
using scene_kit::MakeSprite;

constexpr engine::Color kSky = engine::Color::Hex(0xb3d9ff);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kDigitInk = engine::Color::Hex(0x263238);
constexpr engine::Color kAmPmInk = engine::Color::Hex(0xe53935);
constexpr const char* kArt = "Games/MatchTheClock/";
constexpr const char* kCommonArt = "Games/SetTheTime/";
constexpr const char* kInstructionKey = "timegame_match_instruction";

constexpr std::array<const char*, 4> kDigitalDesigns{"digital_sun", "digital_sea", "digital_leaf",
                                                     "digital_berry"};
constexpr int kAnalogDesigns = 4;

constexpr Vec2 kQuestionAt{-560, -20};
constexpr Vec2 kSlotAt{-20, -20};
constexpr std::array<Vec2, 2> kChoiceAt{Vec2{560, 168}, Vec2{560, -252}};
constexpr float kBigAnalog = 440;
constexpr float kSmallAnalog = 380;
constexpr Vec2 kBigDigital{520, 260};
constexpr Vec2 kSmallDigital{460, 230};
// One slot holds either kind of clock.
constexpr Vec2 kSlotSize{560, 480};
constexpr float kSlotFill = 0.9f;
constexpr float kFingerRadius = 12.0f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}
std::string CommonArt(const char* name) {
  return std::string(kCommonArt) + name;
}

engine::Image* Picture(std::string name, GameObject* parent, Vec2 at, Vec2 size,
                       const std::string& path) {
  engine::Image* image = ui::MakeImage(std::move(name), parent, ui::At(0.5f, 0.5f, at, size), path);
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* DigitalText(const char* name, GameObject* design, float x, float width, int size,
                          engine::Color color, const char* text) {
  engine::Text* label =
      ui::MakeText(name, design, ui::At(0.5f, 0.5f, {x, 0}, {width, 150}), text, size, color);
  label->SetRaycastTarget(false);
  return label;
}

// Children 0 to 3 are the digits (hour tens and units, minute tens and units), 4 the AM/PM text.
// Positions are shares of the design's width, so one design reads alike at every size.
GameObject* MakeDigital(GameObject* parent, int design, Vec2 size) {
  engine::Image* body = Picture(kDigitalDesigns[static_cast<std::size_t>(design)], parent, {0, 0},
                                size, Art(kDigitalDesigns[static_cast<std::size_t>(design)]));
  GameObject* object = &body->gameObject();
  const float w = size.x / 460.0f;
  const int digitSize = static_cast<int>(110 * w);
  const float digitX[] = {-150, -85, 5, 70};
  const char* names[] = {"HourTens", "HourUnits", "MinuteTens", "MinuteUnits"};
  for (int digit = 0; digit < DigitalToAnalogControl::kDigits; ++digit)
    DigitalText(names[digit], object, digitX[digit] * w, 70 * w, digitSize, kDigitInk, "");
  engine::Text* half =
      DigitalText("AmPm", object, 160 * w, 90 * w, static_cast<int>(44 * w), kAmPmInk, "");
  // Some languages' words for the half of the day are long.
  half->SetResizeTextForBestFit(true);
  half->SetResizeTextMinSize(static_cast<int>(14 * w));
  half->SetResizeTextMaxSize(static_cast<int>(44 * w));
  object->SetActive(false);
  return object;
}

// Child 0 is the minute hand, child 1 the hour hand; the skin gives each design its look.
GameObject* MakeAnalog(GameObject* parent, int design, float size) {
  const int skin = design + 1;
  engine::Image* face = Picture("AnalogClock" + std::to_string(skin), parent, {0, 0}, {size, size},
                                TimeUI::FacePath(skin));
  GameObject* object = &face->gameObject();
  Picture("MinuteHand", object, {0, 0}, {size, size}, TimeUI::MinuteHandPath(skin));
  Picture("HourHand", object, {0, 0}, {size, size}, TimeUI::HourHandPath(skin));
  object->SetActive(false);
  return object;
}

void AddHitZone(GameObject* design, Vec2 size) {
  design->SetTag("HitZone");
  design->AddComponent<engine::BoxCollider2D>()->size = size;
}

enum class Kind { Digital, Analog };

GameObject* BuildDesigns(const char* name, GameObject* parent, Vec2 at, Kind kind, float scale,
                         bool hitZones) {
  GameObject* holder = ui::MakeRect(name, parent, ui::At(0.5f, 0.5f, at, {10, 10}));
  if (kind == Kind::Digital) {
    const Vec2 size = kSmallDigital * scale;
    for (int design = 0; design < static_cast<int>(kDigitalDesigns.size()); ++design) {
      GameObject* object = MakeDigital(holder, design, size);
      if (hitZones) AddHitZone(object, size);
    }
  } else {
    const float size = kSmallAnalog * scale;
    for (int design = 0; design < kAnalogDesigns; ++design) {
      GameObject* object = MakeAnalog(holder, design, size);
      if (hitZones) AddHitZone(object, {size, size});
    }
  }
  return holder;
}

// A direction's root: the question's designs, the two choices' and the answer slot's.
GameObject* BuildDirection(const char* name, GameObject* canvas, Kind question, Kind choices) {
  GameObject* root = ui::MakeRect(name, canvas, ui::Fill());
  if (question == Kind::Analog) {
    GameObject* holder = ui::MakeRect("Question", root, ui::At(0.5f, 0.5f, kQuestionAt, {10, 10}));
    for (int design = 0; design < kAnalogDesigns; ++design) MakeAnalog(holder, design, kBigAnalog);
  } else {
    GameObject* holder = ui::MakeRect("Question", root, ui::At(0.5f, 0.5f, kQuestionAt, {10, 10}));
    for (int design = 0; design < static_cast<int>(kDigitalDesigns.size()); ++design)
      MakeDigital(holder, design, kBigDigital);
  }
  BuildDesigns("Choice1", root, kChoiceAt[0], choices, 1.0f, true);
  BuildDesigns("Choice2", root, kChoiceAt[1], choices, 1.0f, true);
  const float slotScale = choices == Kind::Digital ? kSlotSize.x / kSmallDigital.x * kSlotFill
                                                   : kSlotSize.y / kSmallAnalog * kSlotFill;
  BuildDesigns("Answer", root, kSlotAt, choices, slotScale, false);
  return root;
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-300, 470, 0}, 60, 1},
    {"Cloud", "Games/SetTheTime/cloud", {880, 460, 0}, 50, 1},
    {"Cloud", "Games/SetTheTime/cloud", {-900, -160, 0}, 70, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -470, 0}, 100, 2},
};

void BuildSky(GameObject* canvas, DigitalToAnalogControl& control) {
  control.nightRoom = scene_kit::MakeNightRoom(canvas);
  GameObject* window = GameObject::Create("SkyWindow", canvas);
  window->transform().SetLocalPosition({-700, 310, 0});
  window->transform().SetLocalScale({150, 150, 1});
  control.rotateSky =
      &MakeSprite("NightSky", window, "Clocks/NightSky", {}, 0.122f, 8)->gameObject();
  MakeSprite("Frame", window, CommonArt("sky_window"), {}, 0.5f, 9);
}

void BuildSlot(GameObject* canvas, DigitalToAnalogControl& control) {
  engine::Image* glow = Picture("BlinkEffect", canvas, kSlotAt, {640, 640}, Art("glow"));
  glow->SetEnabled(false);
  control.blinkEffect = glow->gameObject().AddComponent<BlinkEffect>();
  engine::Image* slot = Picture("AnswerPlace", canvas, kSlotAt, kSlotSize, Art("answer_slot"));
  slot->gameObject().SetTag("ActiveZone");
  slot->gameObject().AddComponent<engine::BoxCollider2D>()->size = kSlotSize;
  control.answerPlace = &slot->gameObject();
  GameObject& mark =
      Picture("WrongMark", canvas, kSlotAt, {200, 200}, "Games/TakeTheQuiz/cross")->gameObject();
  mark.SetActive(false);
  control.wrongMark = &mark;
  Picture("Arrow", canvas, {(kQuestionAt.x + kSlotAt.x) / 2.0f + 20.0f, kSlotAt.y}, {110, 66},
          Art("arrow"));
}

engine::CircleCollider2D* BuildFinger(GameObject* canvas, DigitalToAnalogControl& control) {
  GameObject* finger = ui::MakeRect("Finger", canvas, ui::At(0.5f, 0.5f, {0, 0}, {10, 10}));
  auto* collider = finger->AddComponent<engine::CircleCollider2D>();
  collider->radius = kFingerRadius;
  collider->SetEnabled(false);
  finger->AddComponent<engine::SpriteRenderer>();
  control.controlCollid = finger->AddComponent<PlayerUtils>();
  BuildDesigns("DigitalCopies", finger, {0, 0}, Kind::Digital, 1.0f, false);
  BuildDesigns("AnalogCopies", finger, {0, 0}, Kind::Analog, 1.0f, false);
  return collider;
}

void BuildAudio(GameObject* canvas, DigitalToAnalogControl& control) {
  GameObject* audio = GameObject::Create("GameAudio", canvas);
  const std::array<const char*, DigitalToAnalogControl::kAudioSlots> clips{
      SoundClips::kClockSpinTick, "Sounds/RunEndBell", "Sounds/RunEndBeep",      "Sounds/DaySound",
      "Sounds/MidnightSound",     "Sounds/NightSound", SoundClips::kWrongAnswer, "Sounds/PickUp"};
  for (int slot = 0; slot < DigitalToAnalogControl::kAudioSlots; ++slot) {
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = engine::AudioClips::Load(clips[static_cast<std::size_t>(slot)]);
    source->loop = slot == DigitalToAnalogControl::kTickSlot;
    control.audioSource.push_back(source);
  }
}

}  // namespace

void BuildMatchTheClockScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<DigitalToAnalogControl>();
  control->backgroundMusic = engine::AudioClips::Load("Music/Match");
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  BuildSky(canvas, *control);
  engine::CircleCollider2D* finger = BuildFinger(canvas, *control);
  scene_kit::MakeTouchArea(canvas, *finger);
  engine::Text* title =
      ui::MakeText(kInstructionKey, canvas, ui::At(0.5f, 1, {-60, -95}, {1000, 110}), "", 54, kInk);
  title->SetResizeTextForBestFit(true);
  title->SetResizeTextMinSize(30);
  title->SetResizeTextMaxSize(54);
  texts->textTranslations.push_back(title);
  // Both directions are built; the control keeps the one the lobby asked for.
  BuildSlot(canvas, *control);
  control->digitalToAnalogChoices =
      BuildDirection("DigitalToAnalogChoices", canvas, Kind::Analog, Kind::Digital);
  control->analogToDigitalChoices =
      BuildDirection("AnalogToDigitalChoices", canvas, Kind::Digital, Kind::Analog);
  // The wrong mark, the held clock and the hint are drawn above every clock.
  canvas->transform().Find("WrongMark")->SetSiblingIndex(canvas->childCount() - 1);
  canvas->transform().Find("Finger")->SetSiblingIndex(canvas->childCount() - 1);
  control->hintHand =
      &Picture("HintHand", canvas, {0, 0}, {240, 240}, CommonArt("hint_hand"))->gameObject();
  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  BuildAudio(canvas, *control);
}
