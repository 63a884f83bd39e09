/*
 * Opens clock scenes in English, French and Japanese and compares the words for the two halves of
 * the day with a fixed table. The scene tests build a fresh GameSession for each language from a
 * clock mode, level 0 and the language code, open a scene by name and read the texts from its
 * control or its object tree. Where a half appears only once a question is ready, frames are
 * stepped until it is there. The last test opens no scene and checks the hour and minute strings
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/text.h"
#include "games/clock/clock_time_text.h"
#include "games/match_the_clock/digital_to_analog_control.h"
#include "games/match_the_clock/match_the_clock_scene.h"
#include "games/set_the_time/set_the_time_control.h"
#include "games/set_the_time/set_the_time_scene.h"
#include "games/tell_the_time/tell_the_time_control.h"
#include "games/tell_the_time/tell_the_time_scene.h"
#include "games/time_lesson/time_lesson_scene.h"
#include "support/game_session.h"

// Every AM/PM a child sees is written in the child's language, from the translation tables.
namespace {

using engine::GameObject;
using testing_support::GameSession;

struct Language {
  const char* code;
  const char* am;
  const char* pm;
};
constexpr Language kLanguages[] = {
    {"en", "AM", "PM"}, {"fr", "matin", "après-midi"}, {"ja", "ごぜん", "ごご"}};

// The limit is 60 * 30 = 1800 frames, so a condition that never comes true fails the caller's
// assertion instead of hanging the run. The condition is tested before each step, so one that
// already holds costs no frame.
bool StepUntil(GameSession& game, const std::function<bool()>& done) {
  for (int frame = 0; frame < 60 * 30 && !done(); ++frame) game.test.Step();
  return done();
}

// The question tests do not fix which half is asked, so either word of this language passes and a
// word of another language fails.
bool Either(const std::string& text, const Language& language) {
  return text == language.am || text == language.pm;
}

TEST(HalfOfDayTextTest, TheTellTheTimeWheelShowsTheHalvesInTheChildsLanguage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    GameSession game(ClockMode::AMPMNormal, 0, language.code);
    game.Open(kTellTheTimeSceneName);
    auto* control = game.ControlOf<TimeTellControl>();
    EXPECT_EQ(control->ampmText[1]->text(), language.am);
    EXPECT_EQ(control->ampmText[2]->text(), language.pm);
  }
}

TEST(HalfOfDayTextTest, SetTheTimeAndMatchWriteTheHalfInTheChildsLanguage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    {
      GameSession game(ClockMode::AMPMNormal, 0, language.code);
      game.Open(kSetTheTimeSceneName);
      auto* control = game.ControlOf<SetTheTimeControl>();
      ASSERT_TRUE(StepUntil(game, [&] { return !control->ampmTxt->text().empty(); }));
      EXPECT_TRUE(Either(control->ampmTxt->text(), language)) << control->ampmTxt->text();
    }
    for (int direction : {0, 1}) {
      GameSession game(ClockMode::AMPMNormal, 0, language.code);
      // Stored before the scene opens, so that the control finds it when it settles which kind of
      // clock asks.
      engine::Prefs::SetInt(DigitalToAnalogControl::kDirectionKey, direction);
      game.Open(kMatchTheClockSceneName);
      auto* control = game.ControlOf<DigitalToAnalogControl>();
      ASSERT_TRUE(StepUntil(game, [&] { return !control->lockCheck; }));
      // Direction 0 asks with an analogue clock, so the written half is on a choice; direction 1
      // asks with a digital clock, so it is on the question itself.
      const GameObject& digital =
          direction == 0 ? *control->choice_1->GetChild(control->selectedClockIndex[0])
                         : *control->questParent->GetChild(control->randomQuestClockIndex);
      const std::string half =
          digital.GetChild(DigitalToAnalogControl::kAmPmText)->GetComponent<engine::Text>()->text();
      EXPECT_TRUE(Either(half, language)) << half;
    }
  }
}

TEST(HalfOfDayTextTest, TheLessonsDayAndNightPageNamesTheHalvesInTheChildsLanguage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    // The page names both halves even in AMPMSimple, a mode whose questions are written without
    // them.
    GameSession game(ClockMode::AMPMSimple, 0, language.code);
    game.Open(kTimeLessonSceneName);
    // The fifth page is not shown yet; its objects are found under the pages.
    const engine::Transform* picture =
        GameObject::Find("Canvas/Pages")->transform().Find("Page4/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Find("AM")->gameObject().GetComponent<engine::Text>()->text(), language.am);
    EXPECT_EQ(picture->Find("PM")->gameObject().GetComponent<engine::Text>()->text(), language.pm);
  }
}

TEST(HalfOfDayTextTest, TheSimpleTwelveHourModeWritesOneOClockWithoutALeadingZero) {
  // The first angle is the minute's and the second the hour's: 0 degrees is the full hour, and 30
  // degrees is one o'clock because an hour takes 360 / 12 = 30.
  const ClockAngles one = ClockFaceModel::MakeTime(0, 30, false);
  EXPECT_EQ(ClockTimeText::HourText(one, false, ClockMode::AMPMSimple) + ":" +
                ClockTimeText::MinuteText(one),
            "1:00");
  EXPECT_EQ(ClockTimeText::HourText(one, false, ClockMode::AMPMNormal), "01");
}

}  // namespace
