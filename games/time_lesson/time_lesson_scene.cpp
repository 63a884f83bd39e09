#include "games/time_lesson/time_lesson_scene.h"

#include <string>
#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_time_text.h"
#include "games/clock/time_ui.h"
#include "games/frame/scene_kit.h"
#include "games/time_lesson/time_learn_control.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using scene_kit::Bind;
using scene_kit::MakeSprite;
using Method = void (TimeLearnControl::*)();

constexpr engine::Color kSky = engine::Color::Hex(0xc5e1a5);
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
constexpr const char* kArt = "Games/TimeLesson/";
constexpr int kPages = 7;
constexpr float kFiveMinutesDegrees = 30.0f;
constexpr float kClockScale = 125.0f;
constexpr Vec2 kClockPosition{-500.0f, -10.0f};
constexpr float kFingerRadius = 12.0f;
constexpr float kDotsY = -405.0f;
constexpr float kDotSpacing = 80.0f;
// Right of the clock on the pages that show it; across the screen on the others.
constexpr float kBesideClockX = 330.0f;
constexpr float kBesideClockWidth = 980.0f;

std::string Art(const char* name) {
  return std::string(kArt) + name;
}

engine::Text* TranslatedText(std::string key, GameObject* parent, Vec2 at, Vec2 size, int fontSize,
                             LanguageTranslation& texts) {
  engine::Text* text =
      ui::MakeText(std::move(key), parent, ui::At(0.5f, 0.5f, at, size), "", fontSize, kInk);
  text->SetRaycastTarget(false);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(24);
  text->SetResizeTextMaxSize(fontSize);
  texts.textTranslations.push_back(text);
  return text;
}

// A pill button; `label` is a translation key unless `plain` is set.
void LessonButton(const char* name, GameObject* pageObject, Vec2 at, Vec2 size, std::string label,
                  bool plain, TimeLearnControl& control, Method method,
                  LanguageTranslation& texts) {
  engine::Button* button =
      ui::MakePressButton(name, pageObject, ui::At(0.5f, 0.5f, at, size), Art("button"));
  GameObject* object = &button->gameObject();
  if (plain) {
    ui::MakeText("Label", object, ui::Fill(), std::move(label), 56, engine::Color::White())
        ->SetRaycastTarget(false);
  } else {
    engine::Text* text =
        TranslatedText(std::move(label), object, {0, 0}, size - Vec2{40, 20}, 44, texts);
    text->SetColor(engine::Color::White());
  }
  Bind(button, control, method);
}

struct PageText {
  const char* title;
  const char* body;
  bool besideClock;
};

constexpr PageText kPageTexts[kPages] = {
    {"lesson_clock_title", "lesson_clock_text", true},
    {"lesson_hours_title", "lesson_hours_text", true},
    {"lesson_halves_title", "lesson_halves_text", true},
    {"lesson_minutes_title", "lesson_minutes_text", false},
    {"lesson_daynight_title", "lesson_daynight_text", false},
    {"lesson_read_title", "lesson_read_text", true},
    {"lesson_past_title", "lesson_past_text", true},
};

GameObject* BuildPage(int index, GameObject* pages, LanguageTranslation& texts) {
  GameObject* pageObject = ui::MakeRect("Page" + std::to_string(index), pages, ui::Fill());
  const PageText& words = kPageTexts[index];
  const float x = words.besideClock ? kBesideClockX : 0.0f;
  const float width = words.besideClock ? kBesideClockWidth : 1500.0f;
  TranslatedText(words.title, pageObject, {x, 350}, {width, 110}, 70, texts);
  TranslatedText(words.body, pageObject, {x, words.besideClock ? 140.0f : 190.0f},
                 {width, words.besideClock ? 280.0f : 180.0f}, 46, texts);
  return pageObject;
}

void BuildClockButtons(const std::vector<GameObject*>& pages, TimeLearnControl& control,
                       LanguageTranslation& texts) {
  const Vec2 wide{440, 130};
  LessonButton("HourHandButton", pages[0], {kBesideClockX - 240, -160}, wide,
               "lesson_button_hourhand", false, control, &TimeLearnControl::hourHandFade, texts);
  LessonButton("MinuteHandButton", pages[0], {kBesideClockX + 240, -160}, wide,
               "lesson_button_minutehand", false, control, &TimeLearnControl::minuteHandFade,
               texts);
  LessonButton("HourButton", pages[1], {kBesideClockX, -160}, wide, "lesson_button_hour", false,
               control, &TimeLearnControl::buttonHour, texts);
  LessonButton("HalfButton", pages[2], {kBesideClockX - 240, -160}, wide, "lesson_button_half",
               false, control, &TimeLearnControl::buttonHalf, texts);
  LessonButton("QuarterButton", pages[2], {kBesideClockX + 240, -160}, wide,
               "lesson_button_quarter", false, control, &TimeLearnControl::buttonQuater, texts);
  const Vec2 small{280, 130};
  const std::pair<const char*, Method> read[] = {{"3:25", &TimeLearnControl::buttonReadTime1},
                                                 {"8:42", &TimeLearnControl::buttonReadTime2},
                                                 {"11:55", &TimeLearnControl::buttonReadTime3}};
  const std::pair<const char*, Method> past[] = {{"3:15", &TimeLearnControl::buttonPastTime1},
                                                 {"3:30", &TimeLearnControl::buttonPastTime2},
                                                 {"3:45", &TimeLearnControl::buttonPastTime3}};
  for (int i = 0; i < 3; ++i) {
    const Vec2 at{kBesideClockX + 320.0f * static_cast<float>(i - 1), -160};
    LessonButton(("ReadTime" + std::to_string(i + 1)).c_str(), pages[5], at, small, read[i].first,
                 true, control, read[i].second, texts);
    LessonButton(("PastTime" + std::to_string(i + 1)).c_str(), pages[6], at, small, past[i].first,
                 true, control, past[i].second, texts);
  }
}

void BuildPictures(const std::vector<GameObject*>& pages) {
  // The minutes page shows the long hand that goes round in an hour, at five past.
  engine::Image* face = ui::MakeImage(
      "Picture", pages[3], ui::At(0.5f, 0.5f, {0, -130}, {400, 400}), TimeUI::FacePath(1));
  face->SetRaycastTarget(false);
  engine::Image* longHand =
      ui::MakeImage("MinuteHand", &face->gameObject(), ui::Fill(), TimeUI::MinuteHandPath(1));
  longHand->SetRaycastTarget(false);
  longHand->transform().SetLocalEulerZ(-kFiveMinutesDegrees);
  engine::Image* halves = ui::MakeImage(
      "Picture", pages[4], ui::At(0.5f, 0.5f, {0, -130}, {800, 380}), Art("day_and_night"));
  halves->SetRaycastTarget(false);
  for (bool pm : {false, true}) {
    engine::Text* half =
        ui::MakeText(pm ? "PM" : "AM", &halves->gameObject(),
                     ui::At(0.5f, 0, {pm ? 210.0f : -210.0f, 42}, {300, 70}),
                     ClockTimeText::HalfOfDayText(pm), 50, pm ? engine::Color::White() : kInk);
    half->SetRaycastTarget(false);
    half->SetResizeTextForBestFit(true);
    half->SetResizeTextMinSize(24);
    half->SetResizeTextMaxSize(50);
  }
}

void BuildClock(GameObject* canvas) {
  engine::SpriteRenderer* face =
      MakeSprite("Clock", canvas, "", {kClockPosition.x, kClockPosition.y, 0}, kClockScale, 10);
  GameObject* clock = &face->gameObject();
  auto* skin = clock->AddComponent<TimeUI>();
  skin->clockBase = face;
  // The first child is the hour hand, the second the minute hand.
  skin->hourHand = MakeSprite("HourHand", clock, "", {}, 1, 11);
  skin->minuteHand = MakeSprite("MinuteHand", clock, "", {}, 1, 12);
}

void BuildDots(GameObject* canvas, TimeLearnControl& control) {
  GameObject* dots = GameObject::Create("PageDots", canvas);
  dots->transform().SetLocalPosition({0, kDotsY, 0});
  for (int index = 0; index < kPages; ++index) {
    const float x = kDotSpacing * (static_cast<float>(index) - (kPages - 1) / 2.0f);
    engine::SpriteRenderer* dot = MakeSprite("Dot" + std::to_string(index + 1), dots, Art("dot"),
                                             {x, 0, 0}, 56, index == 0 ? 3 : 1);
    // Drawn in front of the dot only while the dot's page is not shown.
    MakeSprite("Shade", &dot->gameObject(), Art("dot_shade"), {}, 1, 2);
    dot->gameObject().SetTag("HitZone");
    dot->gameObject().AddComponent<engine::CircleCollider2D>()->radius = 0.6f;
    control.pageNo.push_back(&dot->gameObject());
  }
}

constexpr scene_kit::BackdropSprite kBackdrop[]{
    {"Cloud", "Games/SetTheTime/cloud", {-200, 470, 0}, 60, 1},
    {"Cloud", "Games/SetTheTime/cloud", {900, 420, 0}, 50, 1},
    {"Hills", "Games/SetTheTime/hills", {0, -500, 0}, 100, 2},
};

void BuildAudio(GameObject* canvas, TimeLearnControl& control) {
  scene_kit::MakeAudioSlots(canvas, control.audioSource, TimeLearnControl::kAudioSlots);
  control.bttnSound = engine::AudioClips::Load(SoundClips::kClick);
}

}  // namespace

void BuildTimeLessonScene() {
  GameObject* canvas = scene_kit::MakeSceneCanvas(kSky);
  auto* control = canvas->AddComponent<TimeLearnControl>();
  auto* texts = canvas->AddComponent<LanguageTranslation>();

  scene_kit::MakeBackdrop(canvas, kBackdrop);
  BuildClock(canvas);
  engine::CircleCollider2D* finger =
      scene_kit::MakeFinger(canvas, control->controlCollid, kFingerRadius);
  scene_kit::MakeTouchArea(canvas, *finger);
  GameObject* pages = ui::MakeRect("Pages", canvas, ui::Fill());
  std::vector<GameObject*> built;
  for (int index = 0; index < kPages; ++index) {
    built.push_back(BuildPage(index, pages, *texts));
    control->page.push_back(built.back());
    built.back()->SetActive(index == 0);
  }
  BuildClockButtons(built, *control, *texts);
  BuildPictures(built);
  BuildDots(canvas, *control);
  Bind(ui::MakePressButton("PreviousButton", canvas, ui::At(0.5f, 0.5f, {-400, kDotsY}, {100, 100}),
                           Art("arrow_previous")),
       *control, &TimeLearnControl::previousPage);
  Bind(ui::MakePressButton("NextButton", canvas, ui::At(0.5f, 0.5f, {400, kDotsY}, {100, 100}),
                           Art("arrow_next")),
       *control, &TimeLearnControl::nextPage);
  Bind(scene_kit::MakeHomeButton(canvas), *control, &GameFrame::backHome);
  BuildAudio(canvas, *control);
}
