#include "games/time_puzzle/time_puzzle_scene.h"

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "games/clock/clock_face.h"
#include "games/frame/scene_kit.h"
#include "games/time_puzzle/puzzle_slot_layout.h"
#include "games/time_puzzle/time_puzzle_control.h"
#include "games/time_puzzle_main/puzzle_design.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "services/input/player_utils.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using scene_kit::Bind;
using scene_kit::MakeSprite;

constexpr engine::Color kSky = engine::Color::Hex(0xdff3e4);
// A slot is the piece's own shape in a quiet blue ("<piece>_slot"), as if cut out of the picture.
constexpr const char* kSlotSuffix = "_slot";
constexpr const char* kArt = "Games/TimePuzzle/";
constexpr const char* kSharedArt = "Games/SetTheTime/";

constexpr float kBoardScale = 150.0f;
constexpr Vec3 kClockPosition{-420, -50, 0};
constexpr Vec3 kTrayPosition{540, -50, 0};
constexpr float kLoosePieceScale = 120.0f;
// Base pixels per unit.
constexpr float kPixelsPerUnit = 100.0f;
// A hand's slot: the hand at twelve, from a little below the centre to the tip.
constexpr engine::Vec2 kHandSlotSize{0.9f, 2.4f};
constexpr engine::Vec2 kHandSlotOffset{0.0f, 1.0f};
constexpr float kFingerRadius = 0.12f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

engine::SpriteRenderer* BuildSlot(GameObject* clock, const TimePuzzleControl& control,
                                  std::int32_t index) {
  const auto at = static_cast<std::size_t>(index);
  const engine::Vec2 place = control.design.places[at] * (1.0f / kPixelsPerUnit);
  engine::SpriteRenderer* slot =
      MakeSprite("Slot" + std::to_string(index), clock, "", {place.x, place.y, 0}, 1, 11);
  slot->SetSprite(engine::Sprites::Load(control.design.SpritePath(at) + kSlotSuffix));
  auto* box = slot->gameObject().AddComponent<engine::BoxCollider2D>();
  if (index > control.pieces()) {
    box->size = kHandSlotSize;
    box->offset = kHandSlotOffset;
  } else if (control.puzzleStore[at]) {
    const engine::Rect bounds = control.puzzleStore[at]->bounds();
    box->size = {bounds.width, bounds.height};
  }
  slot->gameObject().SetActive(false);
  return slot;
}

// The slots in the order of the base's layout; entries no sprite uses stay empty objects.
void BuildSlots(GameObject* clock, TimePuzzleControl& control) {
  const std::string& base = control.design.baseName();
  const std::int32_t pieces = control.pieces();
  control.hides.assign(static_cast<std::size_t>(PuzzleSlotLayout::SlotCount(base, pieces)),
                       nullptr);
  for (std::int32_t index = 1; index <= pieces + 2; ++index) {
    const std::optional<std::int32_t> slot = PuzzleSlotLayout::SlotOf(base, index, pieces);
    if (slot) control.hides[static_cast<std::size_t>(*slot)] = BuildSlot(clock, control, index);
  }
  for (auto& slot : control.hides) {
    if (slot) continue;
    engine::SpriteRenderer* unused = MakeSprite("UnusedSlot", clock, "", {}, 1, 11);
    unused->gameObject().SetActive(false);
    slot = unused;
  }
}

void BuildClock(GameObject* canvas, TimePuzzleControl& control) {
  GameObject* clock = GameObject::Create("Clock", canvas);
  clock->transform().SetLocalPosition(kClockPosition);
  clock->transform().SetLocalScale({kBoardScale, kBoardScale, 1});
  control.clock = clock;
  control.clockbase = MakeSprite("Base", clock, "", {}, 1, 10);
  BuildSlots(clock, control);
  control.clockHour = MakeSprite("HourHand", clock, "", {}, 1, 13);
  control.clockMinute = MakeSprite("MinuteHand", clock, "", {}, 1, 14);
  auto* face = clock->AddComponent<ClockFace>();
  face->movingHands = {&control.clockMinute->gameObject(), &control.clockHour->gameObject()};
  control.clockFace = face;
}

void BuildTray(GameObject* canvas, TimePuzzleControl& control) {
  control.tray = &MakeSprite("Tray", canvas, Art("tray"), kTrayPosition, 100, 5)->gameObject();
  GameObject* puzzles = GameObject::Create("Puzzles", canvas);
  puzzles->transform().SetLocalPosition(kTrayPosition);
  engine::SpriteRenderer* loose = MakeSprite("puzzle", puzzles, "", {}, kLoosePieceScale, 20);
  loose->gameObject().SetTag("HitZone");
  control.puzzleSprite = loose;
}

void BuildHint(GameObject* canvas, TimePuzzleControl& control) {
  control.hintPosition = {GameObject::Create("HintStart", canvas),
                          GameObject::Create("HintEnd", canvas)};
  control.hintPosition[0]->transform().SetLocalPosition(kTrayPosition + Vec3{60, -110, 0});
  control.hintPosition[1]->transform().SetLocalPosition(kClockPosition + Vec3{60, -110, 0});
  control.hintHand =
      &MakeSprite("HintHand", canvas, std::string(kSharedArt) + "hint_hand", {}, 100, 50)
           ->gameObject();
}

void BuildFingerAndTouchArea(GameObject* canvas, TimePuzzleControl& control) {
  engine::SpriteRenderer* finger = MakeSprite("Finger", canvas, "", {}, control.fingerScale, 40);
  auto* collider = finger->gameObject().AddComponent<engine::CircleCollider2D>();
  collider->radius = kFingerRadius;
  collider->SetEnabled(false);
  control.controlCollid = finger->gameObject().AddComponent<PlayerUtils>();
  control.playerCollid = collider;
  scene_kit::MakeTouchArea(canvas, *collider);
}

void BuildAudio(GameObject* canvas, TimePuzzleControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, TimePuzzleControl::kAudioSlots);
  scene_kit::SetSlotClip(sources, TimePuzzleControl::kTickSlot, SoundClips::kClockSpinTick, true);
  scene_kit::SetSlotClip(sources, TimePuzzleControl::kRightDropSlot, SoundClips::kRightAnswer,
                         false);
  scene_kit::SetSlotClip(sources, TimePuzzleControl::kWrongDropSlot, SoundClips::kWrongAnswer,
                         false);
  scene_kit::SetSlotClip(sources, TimePuzzleControl::kPickUpSlot, SoundClips::kClick, false);
}

}  // namespace

void BuildTimePuzzleScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimePuzzleControl>();
  if (std::optional<PuzzleDesign> design = PuzzleDesign::Load(TimePuzzleMain::puzzleConfig)) {
    control->design = *design;
    for (std::size_t i = 0; i < design->sprites.size(); ++i)
      control->puzzleStore.push_back(engine::Sprites::Load(design->SpritePath(i)));
  }

  MakeSprite("Hills", canvas, std::string(kSharedArt) + "hills", {0, -460, 0}, 100, 2);
  if (!control->puzzleStore.empty()) BuildClock(canvas, *control);
  BuildTray(canvas, *control);
  BuildHint(canvas, *control);
  BuildFingerAndTouchArea(canvas, *control);
  Bind(scene_kit::MakeHomeButton(canvas), *control, &TimePuzzleControl::backHome);
  engine::SpriteRenderer* shape = MakeSprite("Transition", canvas, Art("transition"), {}, 0, 100);
  shape->gameObject().SetActive(false);
  control->transition = &shape->gameObject();
  BuildAudio(canvas, *control);
}
