#include "games/time_puzzle_main/time_puzzle_main_scene.h"

#include <array>
#include <string>

#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/frame/scene_kit.h"
#include "games/time_puzzle_main/puzzle_design.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "services/language/language_translation.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using scene_kit::Bind;
using scene_kit::MakeSprite;

constexpr engine::Color kSky = engine::Color::Hex(0xffe7b8);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr const char* kArt = "Games/TimePuzzle/";
constexpr const char* kSharedArt = "Games/SetTheTime/";
constexpr const char* kTitleKey = "timegame_puzzle_pick";

// The designs in the strip's order; each is a folder of "PuzzlePieces/".
constexpr std::array<const char*, 4> kDesigns{"Sky", "Garden", "Sea", "Toys"};
// The strip holds the designs over and over until it is this long, so that it reaches past the
// wrap bound on both sides on every screen shape and always fills the view.
constexpr float kShortestStrip = 7600.0f;
constexpr float kSpacing = 640.0f;
constexpr float kPictureSize = 500.0f;
// Base pictures are 512 pixels at 100 to the unit.
constexpr float kPictureScale = kPictureSize / 5.12f;
constexpr float kFingerRadius = 12.0f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

void BuildDesignButton(GameObject* strip, const PuzzleDesign& design, int index,
                       TimePuzzleMain& control) {
  GameObject* object = ui::MakeRect(
      design.name, strip, ui::At(0.5f, 0.5f, {index * kSpacing, 0}, {kPictureSize, kPictureSize}));
  auto* collider = object->AddComponent<engine::BoxCollider2D>();
  collider->size = {kPictureSize, kPictureSize};
  // Only the design in the middle can be tapped; settling hands the tag on.
  if (index == 0) object->SetTag("HitZone");
  MakeSprite("Shadow", object, Art("design_shadow"), {0, -kPictureSize * 0.47f, 0}, 100, 3);
  engine::SpriteRenderer* picture =
      MakeSprite("Sprite", object, design.SpritePath(0), {}, kPictureScale, 5);
  GameObject* pictureObject = &picture->gameObject();
  // Ten past ten, the way clocks smile in shop windows.
  MakeSprite("Hour", pictureObject, design.SpritePath(design.sprites.size() - 2), {}, 1, 6)
      ->transform()
      .SetLocalEulerZ(-305.0f);
  MakeSprite("Minute", pictureObject, design.SpritePath(design.sprites.size() - 1), {}, 1, 7)
      ->transform()
      .SetLocalEulerZ(-60.0f);
  control.button.push_back(collider);
}

void BuildStrip(GameObject* canvas, TimePuzzleMain& control) {
  std::vector<PuzzleDesign> designs;
  for (const char* name : kDesigns) {
    if (std::optional<PuzzleDesign> design = PuzzleDesign::Load(name)) designs.push_back(*design);
  }
  control.center = ui::MakeRect("Center", canvas, ui::At(0.5f, 0.5f, {0, -60}, {10, 10}));
  GameObject* strip = ui::MakeRect("Panel", canvas, ui::At(0.5f, 0.5f, {0, -60}, {10, 10}));
  control.panel = strip;
  if (designs.empty()) return;
  int index = 0;
  do {
    for (const PuzzleDesign& design : designs) BuildDesignButton(strip, design, index++, control);
  } while (index * kSpacing < kShortestStrip);
}

void BuildFingerAndTouchArea(GameObject* canvas, TimePuzzleMain& control) {
  engine::CircleCollider2D* collider =
      scene_kit::MakeFinger(canvas, control.controlCollid, kFingerRadius);
  control.playerCollid = collider;
  scene_kit::MakeTouchArea(canvas, *collider);
}

}  // namespace

void BuildTimePuzzleMainScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimePuzzleMain>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  MakeSprite("Backdrop", canvas, Art("picker_backdrop"), {0, -60, 0}, 100, 1);
  BuildStrip(canvas, *control);
  BuildFingerAndTouchArea(canvas, *control);
  engine::Text* title =
      ui::MakeText(kTitleKey, canvas, ui::At(0.5f, 1, {0, -110}, {1200, 120}), "", 72, kInk);
  title->SetResizeTextForBestFit(true);
  title->SetResizeTextMinSize(30);
  title->SetResizeTextMaxSize(72);
  title->SetRaycastTarget(false);
  texts->textTranslations.push_back(title);
  Bind(scene_kit::MakeHomeButton(canvas), *control, &TimePuzzleMain::backHome);

  scene_kit::MakeAudioSlots(canvas, control->audioSource, 1);
  scene_kit::SetSlotClip(control->audioSource, 0, SoundClips::kClick, false);
}
