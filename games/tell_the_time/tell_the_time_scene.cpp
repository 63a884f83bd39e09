/*
 * Builds the whole scene in code and wires it to one TimeTellControl. BuildTellTheTimeScene
 * creates the canvas and the control first, and the helpers then add the clock, the answer card
 * with its wheels, the buttons and the audio slots, storing references in the control's public
 * fields. The control later finds wheels by sibling position and cells by array index, so the
 * order in which objects are created here is part of the contract between the two.
 */
#include "games/tell_the_time/tell_the_time_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/frame/scene_kit.h"
#include "games/tell_the_time/tell_the_time_control.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;

constexpr engine::Color kSky = engine::Color::Hex(0xa5e3c8);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr engine::Color kWheelInk = engine::Color::Hex(0x263238);
constexpr const char* kArt = "Games/TellTheTime/";
constexpr const char* kCommonArt = "Games/SetTheTime/";
constexpr const char* kQuestionKey = "timegame_tell_question";
constexpr const char* kAmPmHintKey = "timegame_tell_hint_ampm";

constexpr float kClockScale = 150.0f;
constexpr Vec2 kClockPosition{-430.0f, -30.0f};
constexpr float kHitZoneRadius = 2.6f;
constexpr float kFingerRadius = 12.0f;
// The wheels' holders stand in a frame of this scale; a drum's cells are scaled so that one
// cell step of the drum follows one step of the finger.
constexpr float kWheelFrameScale = 0.6f;
// Both scales apply to a cell: one step of 270 is 162 in the window and 97.2 on the card. The
// window's height of 492 holds 820 drum units, about three cells.
constexpr float kDrumScale = 0.6f;
constexpr Vec2 kWheelZone{300.0f, 620.0f};
// The drum's window in the wheels' picture: cells beyond it are clipped.
constexpr Vec2 kWheelWindow{252.0f, 492.0f};
// Slightly lower than the cell step of 270, so neighbouring cells don't overlap. The width shrinks
// to 228 in the drum and so fits the window's 252.
constexpr Vec2 kCellSize{380.0f, 260.0f};
constexpr int kCellFontSize = 200;
constexpr engine::Vec3 kAmPmHolder{345.0f, 0.0f, 0.0f};

std::string Art(const char* name) {
  return std::string(kArt) + name;
}
std::string CommonArt(const char* name) {
  return std::string(kCommonArt) + name;
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-120, 455, 0}, 70, 1},
    {"Cloud", "Games/SetTheTime/cloud", {820, 420, 0}, 50, 1},
    {"Cloud", "Games/SetTheTime/cloud", {-900, -110, 0}, 80, 1},
    {"Hills", "Games/TellTheTime/meadow", {0, -460, 0}, 100, 2},
};

void BuildClock(GameObject* canvas, TimeTellControl& control, engine::SpriteRenderer& night) {
  ClockFace* face = scene_kit::MakeClock(canvas, kClockPosition, kClockScale);
  // The control's DrawClock reaches the night picture through the face and skips it when this is
  // not set.
  face->nightRoom = &night;
  scene_kit::MakeSkyWindow(*face, {2.9f, 2.45f, 0});
  control.clockFace = face;
}

// A picture that lets the pointer through to the touch area below.
GameObject& Picture(const char* name, GameObject* parent, Vec2 at, Vec2 size,
                    const std::string& path) {
  engine::Image* image = ui::MakeImage(name, parent, ui::At(0.5f, 0.5f, at, size), path);
  image->SetRaycastTarget(false);
  return image->gameObject();
}

engine::Text* MakeCell(GameObject* drum, int cell, float restHeight) {
  engine::Text* text =
      ui::MakeText("Cell" + std::to_string(cell), drum,
                   ui::At(0.5f, 0.5f, {0, restHeight}, kCellSize), "", kCellFontSize, kWheelInk);
  // Cells lie over the touch area just as the pictures do, so they must not catch the pointer
  // either.
  text->SetRaycastTarget(false);
  return text;
}

// A wheel: the holder carries the hit zone, its drum the cells that turn.
GameObject* BuildWheel(const char* name, GameObject* frame, engine::Vec3 at) {
  GameObject* holder = ui::MakeRect(name, frame, ui::At(0.5f, 0.5f, {at.x, at.y}, kWheelZone));
  holder->SetTag("HitZone");
  // The collider sits on the holder itself, because the control takes the sibling index of the
  // object that carries the touched collider. On a child such as the window, the index would no
  // longer tell which wheel is held.
  holder->AddComponent<engine::BoxCollider2D>()->size = kWheelZone;
  GameObject* window = ui::MakeRect("Window", holder, ui::At(0.5f, 0.5f, {0, 0}, kWheelWindow));
  window->AddComponent<engine::RectMask2D>();
  // The drum is a child of the window so that the mask clips its cells. BuildWheels looks it up by
  // the path "Window/Drum", so a change to either name must be made there as well.
  GameObject* drum = ui::MakeRect("Drum", window, ui::At(0.5f, 0.5f, {0, 0}, kWheelZone));
  drum->transform().SetLocalScale({kDrumScale, kDrumScale, 1});
  return holder;
}

void BuildWheels(GameObject* card, TimeTellControl& control) {
  GameObject* frame = ui::MakeRect("Wheels", card, ui::At(0.5f, 0.5f, {0, -50}, {1000, 640}));
  frame->transform().SetLocalScale({kWheelFrameScale, kWheelFrameScale, 1});
  // Both frame pictures are created, and the control shows the one that fits the clock mode when
  // it starts.
  control.timetop24 = &Picture("timetop24", frame, {0, 0}, {867, 550}, Art("wheels_two"));
  control.timetopAMPM = &Picture("timetopAMPM", frame, {15, 0}, {1000, 550}, Art("wheels_three"));
  // A parent of their own gives the wheels the sibling indices 0, 1 and 2 that the control
  // expects. Directly under the frame they would come after the two pictures and start at 2.
  GameObject* wheels = ui::MakeRect("WheelSet", frame, ui::Fill());
  // These are the places for two wheels; the control moves both holders when its mode needs the
  // third.
  GameObject* hour = BuildWheel("HourWheel", wheels, {-215, 0, 0});
  GameObject* minute = BuildWheel("MinuteWheel", wheels, {215, 0, 0});
  GameObject* ampm = BuildWheel("AmPmWheel", wheels, kAmPmHolder);
  // Hour first, then minute: the control positions the holders by this order.
  control.timeLocation = {hour, minute};
  control.ampmScroll = ampm;
  auto drum = [](GameObject* holder) {
    // The result of Find is used without a check, so this works only on holders made by
    // BuildWheel.
    return &holder->transform().Find("Window/Drum")->gameObject();
  };
  for (int cell = 0; cell < TimeWheel::kCells; ++cell) {
    control.ansText[static_cast<std::size_t>(cell)] =
        MakeCell(drum(hour), cell, TimeWheel::RestHeight(cell));
    // The minute cells follow the hour cells, so with five cells to a wheel they take indices 5 to
    // 9.
    control.ansText[static_cast<std::size_t>(TimeWheel::kCells + cell)] =
        MakeCell(drum(minute), cell, TimeWheel::RestHeight(cell));
  }
  for (int cell = 0; cell < AmPmWheel::kCells; ++cell) {
    engine::Text* text = MakeCell(drum(ampm), cell, AmPmWheel::RestHeight(cell));
    // Some languages' words for the half of the day are long.
    text->SetResizeTextForBestFit(true);
    // The text may shrink from 200 down to 50 to stay within its cell.
    text->SetResizeTextMinSize(kCellFontSize / 4);
    text->SetResizeTextMaxSize(kCellFontSize);
    control.ampmText[static_cast<std::size_t>(cell)] = text;
  }
  // The hint swipes up the minute wheel.
  control.hintStart = ui::MakeRect("HintStart", minute, ui::At(0.5f, 0.5f, {60, -260}, {1, 1}));
  // Both hint marks are children of the minute holder, so they move along when the control shifts
  // it from 215 to 15. The path rises 460 units, from -260 to 200.
  control.hintEnd = ui::MakeRect("HintEnd", minute, ui::At(0.5f, 0.5f, {60, 200}, {1, 1}));
  // The hand belongs to the frame and not to a wheel, so no wheel window clips it.
  control.hintHand = &Picture("HintHand", frame, {0, 0}, {260, 260}, CommonArt("hint_hand"));
}

void BuildAnswerCard(GameObject* canvas, TimeTellControl& control, LanguageTranslation& texts) {
  engine::Image* card = ui::MakeImage(
      "AnswerCard", canvas, ui::At(0.5f, 0.5f, {470, 40}, {720, 560}), CommonArt("question_card"));
  // The card covers the area where the wheels are touched, so it has to let the pointer through.
  card->SetRaycastTarget(false);
  engine::Text* question = ui::MakeText(kQuestionKey, &card->gameObject(),
                                        ui::At(0.5f, 0.5f, {0, 205}, {640, 100}), "", 54, kInk);
  question->SetResizeTextForBestFit(true);
  question->SetResizeTextMinSize(28);
  question->SetResizeTextMaxSize(54);
  // The text is created empty with its translation key as the object's name, and is handed over
  // here for translation.
  texts.textTranslations.push_back(question);
  BuildWheels(&card->gameObject(), control);
}

void BuildAudio(GameObject* canvas, TimeTellControl& control) {
  std::vector<engine::Ref<engine::AudioSource>>& sources = control.audioSource;
  scene_kit::MakeAudioSlots(canvas, sources, TimeTellControl::kAudioSlots);
  // Only the tick, right and wrong slots get a fixed clip here. Slots 1 to 5, 8 and 9 are created
  // without one, as speech and feedback differ from one question to the next.
  scene_kit::SetSlotClip(sources, TimeTellControl::kTickSlot, SoundClips::kClockSpinTick, true);
  scene_kit::SetSlotClip(sources, TimeTellControl::kRightSlot, SoundClips::kRightAnswer, false);
  scene_kit::SetSlotClip(sources, TimeTellControl::kWrongSlot, SoundClips::kWrongAnswer, false);
}

}  // namespace

void BuildTellTheTimeScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  // Created before the rest, since the helpers below fill its fields and the buttons bind to it.
  auto* control = canvas->AddComponent<TimeTellControl>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  // Made before the clock, because BuildClock links it to the face.
  engine::SpriteRenderer* night = scene_kit::MakeNightRoom(canvas);
  BuildClock(canvas, *control, *night);
  // Passes in the control's controlCollid, from which Start takes the finger's sprite. The touch
  // area on the next step needs the returned collider, so the finger has to exist first.
  engine::CircleCollider2D* finger =
      scene_kit::MakeFinger(canvas, control->controlCollid, kFingerRadius);
  scene_kit::MakeTouchArea(canvas, *finger);
  BuildAnswerCard(canvas, *control, *texts);

  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  control->correct =
      scene_kit::MakeScorePill("Correct", canvas, {-380, -80}, CommonArt("score_right"), kInk);
  control->wrong =
      scene_kit::MakeScorePill("Wrong", canvas, {-140, -80}, CommonArt("score_wrong"), kInk);
  // The check button is the only way an answer gets judged; letting go of a wheel merely reads it
  // back.
  Bind(ui::MakePressButton("CheckButton", canvas, ui::At(0.5f, 0.5f, {470, -355}, {180, 180}),
                           CommonArt("check_button")),
       *control, &TimeTellControl::checkSolved);
  scene_kit::MakeAmPmHintPanel(canvas, *control, *texts, kAmPmHintKey, kInk);
  BuildAudio(canvas, *control);
}
