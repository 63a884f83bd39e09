#include "games/explore_the_clock/explore_the_clock_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/clock/clock_time_text.h"
#include "games/explore_the_clock/time_explore_control.h"
#include "games/frame/scene_kit.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;

constexpr engine::Color kSky = engine::Color::Hex(0xffe0b2);
constexpr engine::Color kDigitInk = engine::Color::Hex(0x263238);
constexpr engine::Color kAmPmInk = engine::Color::Hex(0xe53935);
constexpr const char* kArt = "Games/ExploreTheClock/";

constexpr float kClockScale = 165.0f;
constexpr Vec2 kClockPosition{-360.0f, -40.0f};
constexpr float kHitZoneRadius = 2.6f;
constexpr float kFingerRadius = 12.0f;
constexpr Vec2 kPanelAt{450, 40};
constexpr float kPanelScale = 0.85f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

engine::Image* Picture(const char* name, GameObject* parent, Vec2 at, Vec2 size,
                       const std::string& path) {
  engine::Image* image = ui::MakeImage(name, parent, ui::At(0.5f, 0.5f, at, size), path);
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* Label(const char* name, GameObject* parent, Vec2 at, Vec2 size, int fontSize,
                    engine::Color color, const char* text) {
  engine::Text* label =
      ui::MakeText(name, parent, ui::At(0.5f, 0.5f, at, size), text, fontSize, color);
  label->SetRaycastTarget(false);
  return label;
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {120, 450, 0}, 70, 1},
    {"Cloud", "Games/SetTheTime/cloud", {860, 300, 0}, 55, 1},
    {"Cloud", "Games/SetTheTime/cloud", {-880, -140, 0}, 75, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -470, 0}, 100, 2},
};

void BuildClock(GameObject* canvas, TimeExploreControl& control, engine::SpriteRenderer& night) {
  ClockFace* face = scene_kit::MakeClock(canvas, kClockPosition, kClockScale);
  GameObject* clock = &face->gameObject();
  face->nightRoom = &night;
  scene_kit::MakeSkyWindow(*face, {2.75f, 2.2f, 0});
  control.drag.clickOnClock = GameObject::Create("Centre", clock);
  GameObject* hitZone = GameObject::Create("HitZone", clock);
  hitZone->SetTag("HitZone");
  hitZone->AddComponent<engine::CircleCollider2D>()->radius = kHitZoneRadius;
  control.clockFace = face;
}

// The two panels share the four digits; the AM/PM panel is wider and holds the two labels.
void BuildDigitalTime(GameObject* canvas, TimeExploreControl& control) {
  GameObject* panels = ui::MakeRect("DigitalTime", canvas, ui::At(0.5f, 0.5f, kPanelAt, {10, 10}));
  panels->transform().SetLocalScale({kPanelScale, kPanelScale, 1});
  control.clock_24 =
      &Picture("clock_24", panels, {0, 0}, {600, 300}, Art("panel_24"))->gameObject();
  GameObject* ampm =
      &Picture("clock_AMPM", panels, {60, 0}, {720, 300}, Art("panel_ampm"))->gameObject();
  control.clock_AMPM = ampm;
  for (bool pm : {false, true}) {
    engine::Text* half = Label(pm ? "PM" : "AM", ampm, {275, 0}, {130, 80}, 56, kAmPmInk,
                               ClockTimeText::HalfOfDayText(pm).c_str());
    // Some languages' words for the half of the day are long.
    half->SetResizeTextForBestFit(true);
    half->SetResizeTextMinSize(18);
    half->SetResizeTextMaxSize(56);
    (pm ? control.PM : control.AM) = &half->gameObject();
  }
  const float digitX[] = {-195, -95, 95, 195};
  engine::Ref<engine::Text>* digits[] = {&control.display, &control.display1, &control.display2,
                                         &control.display3};
  const char* names[] = {"HourTens", "HourUnits", "MinuteTens", "MinuteUnits"};
  for (int i = 0; i < 4; ++i)
    *digits[i] = Label(names[i], panels, {digitX[i], 0}, {100, 200}, 170, kDigitInk, "0");
}

void BuildAudio(GameObject* canvas, TimeExploreControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, TimeExploreControl::kAudioSlots);
  scene_kit::SetSlotClip(sources, TimeExploreControl::kTickSlot, SoundClips::kClockSpinTick, true);
  scene_kit::SetSlotClip(sources, TimeExploreControl::kDragTickSlot, SoundClips::kHandDragTick,
                         true);
}

}  // namespace

void BuildExploreTheClockScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimeExploreControl>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  engine::SpriteRenderer* night = scene_kit::MakeNightRoom(canvas);
  BuildClock(canvas, *control, *night);
  engine::CircleCollider2D* finger =
      scene_kit::MakeFinger(canvas, control->controlCollid, kFingerRadius);
  scene_kit::MakeTouchArea(canvas, *finger);
  BuildDigitalTime(canvas, *control);
  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  BuildAudio(canvas, *control);
}
