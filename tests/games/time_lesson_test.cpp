#include "games/time_lesson/time_learn_control.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "games/time_lesson/time_lesson_scene.h"
#include "support/game_session.h"

namespace {

using engine::GameObject;
using Method = void (TimeLearnControl::*)();

constexpr int kMinute = ClockFaceModel::kMinute;
constexpr int kHour = ClockFaceModel::kHour;

class LessonSession : public testing_support::GameSession {
 public:
  LessonSession() : testing_support::GameSession(ClockMode::_24Hour) {
    Open(kTimeLessonSceneName);
    control = ControlOf<TimeLearnControl>();
  }

  void ShowTime(int hour, int minute) {
    control->clock.SetTime(ClockFaceModel::MakeTime(6.0f * static_cast<float>(minute),
                                                    30.0f * static_cast<float>(hour % 12), false),
                           false);
  }
  std::string Shown() const {
    const ClockAngles& a = control->clock.finalAngle();
    const int hour = static_cast<int>(a[kHour] / 30.0f);
    const int minute = static_cast<int>(a[kMinute] / 6.0f);
    return std::to_string(hour == 0 ? 12 : hour) + ":" + (minute < 10 ? "0" : "") +
           std::to_string(minute);
  }
  bool Speaking() const { return control->audioSource[1]->isPlaying(); }
  float HourAlpha() const { return control->ColorFade[0]->color().a; }
  float MinuteAlpha() const { return control->ColorFade[1]->color().a; }
  engine::Vec2 DotOnScreen(int page) const {
    return ScreenOf(control->pageNo[static_cast<std::size_t>(page)]->transform().position());
  }
  void TapDot(int page) {
    pointer.Tap(DotOnScreen(page));
    test.Step(2);
  }

  TimeLearnControl* control = nullptr;
};

TEST(TimeLessonTest, AnExampleTimeIsReachedTheLongWayForwardMinuteByMinute) {
  struct Case {
    int fromHour, fromMinute;
    Method button;
    int minutes;
    const char* arrives;
  };
  for (const Case& c : {Case{12, 0, &TimeLearnControl::buttonReadTime1, 205, "3:25"},
                        Case{11, 55, &TimeLearnControl::buttonPastTime1, 200, "3:15"},
                        Case{3, 15, &TimeLearnControl::buttonPastTime2, 735, "3:30"},
                        Case{3, 30, &TimeLearnControl::buttonPastTime1, 705, "3:15"},
                        Case{3, 25, &TimeLearnControl::buttonReadTime1, 720, "3:25"},
                        Case{12, 0, &TimeLearnControl::buttonReadTime2, 522, "8:42"},
                        Case{12, 0, &TimeLearnControl::buttonReadTime3, 715, "11:55"},
                        Case{12, 0, &TimeLearnControl::buttonPastTime3, 225, "3:45"}}) {
    LessonSession lesson;
    lesson.ShowTime(c.fromHour, c.fromMinute);
    (lesson.control->*c.button)();
    EXPECT_EQ(lesson.control->clock.count(), c.minutes) << c.arrives;
    lesson.test.Step(c.minutes + 2);
    EXPECT_EQ(lesson.Shown(), c.arrives);
    EXPECT_FALSE(lesson.control->lockCheck);
    EXPECT_TRUE(lesson.Speaking());
  }
}

TEST(TimeLessonTest, ASecondPressIsRefusedUntilTheMoveHasRunAndTheLockOpensAsTheTimeIsSpoken) {
  LessonSession lesson;
  lesson.control->nextPage();
  lesson.Tap("Canvas/Pages/Page1/HourButton");
  lesson.Tap("Canvas/Pages/Page1/HourButton");
  lesson.test.Step(30);
  EXPECT_TRUE(lesson.control->lockCheck);
  EXPECT_FALSE(lesson.Speaking());
  lesson.test.Step(40);
  EXPECT_EQ(lesson.Shown(), "1:00");
  EXPECT_FALSE(lesson.control->lockCheck);
  EXPECT_TRUE(lesson.Speaking());
}

TEST(TimeLessonTest, TheQuarterButtonShowsTwelveFifteenAfterFifteenFrames) {
  LessonSession lesson;
  lesson.control->nextPage();
  lesson.control->nextPage();
  lesson.control->buttonQuater();
  lesson.test.Step(15);
  EXPECT_EQ(lesson.Shown(), "12:15");
  EXPECT_TRUE(lesson.control->lockCheck);
  lesson.test.Step();
  EXPECT_FALSE(lesson.control->lockCheck);
  EXPECT_TRUE(lesson.Speaking());
}

TEST(TimeLessonTest, FromElevenFiftyFiveTheHalfButtonPassesTwelve) {
  LessonSession lesson;
  lesson.ShowTime(11, 55);
  lesson.control->buttonHalf();
  lesson.test.Step(32);
  EXPECT_EQ(lesson.Shown(), "12:25");
}

TEST(TimeLessonTest, PageButtonsStopAtTheFirstAndTheLastPage) {
  LessonSession lesson;
  lesson.Tap("Canvas/PreviousButton");
  EXPECT_EQ(lesson.control->pageCount, 0);
  EXPECT_TRUE(lesson.control->page[0]->activeSelf());
  for (int i = 0; i < 10; ++i) lesson.Tap("Canvas/NextButton");
  EXPECT_EQ(lesson.control->pageCount, 6);
  EXPECT_TRUE(lesson.control->page[6]->activeSelf());
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(lesson.control->page[i]->activeSelf()) << i;
  EXPECT_EQ(lesson.control->pageLayer[6]->sortingOrder(), 3);
  EXPECT_EQ(lesson.control->pageLayer[5]->sortingOrder(), 1);
}

TEST(TimeLessonTest, TheDotsChooseAPageAndItsClockLayout) {
  LessonSession lesson;
  lesson.TapDot(4);
  EXPECT_EQ(lesson.control->pageCount, 4);
  EXPECT_TRUE(lesson.control->page[4]->activeSelf());
  EXPECT_FALSE(lesson.control->page[0]->activeSelf());
  EXPECT_FALSE(lesson.control->Clock->activeSelf());
  lesson.TapDot(1);
  EXPECT_EQ(lesson.control->pageCount, 1);
  EXPECT_TRUE(lesson.control->Clock->activeSelf());
  EXPECT_EQ(lesson.HourAlpha(), 0.5f);
  EXPECT_EQ(lesson.MinuteAlpha(), 0.5f);
  lesson.TapDot(5);
  EXPECT_EQ(lesson.HourAlpha(), 1.0f);
}

TEST(TimeLessonTest, ATouchThatSlidesOntoADotSelectsNoPage) {
  LessonSession lesson;
  const engine::Vec2 dot = lesson.DotOnScreen(3);
  lesson.pointer.Down(dot + engine::Vec2{0, -120});
  lesson.test.Step(2);
  for (int i = 1; i <= 6; ++i) lesson.pointer.Move(dot + engine::Vec2{0, -120.0f + 20.0f * i});
  lesson.test.Step(2);
  lesson.pointer.Up(dot);
  lesson.test.Step(2);
  EXPECT_EQ(lesson.control->pageCount, 0);
}

TEST(TimeLessonTest, TheNamedHandStaysBrightAndTheOtherDimmedUntilThePageChanges) {
  LessonSession lesson;
  lesson.Tap("Canvas/Pages/Page0/HourHandButton");
  EXPECT_EQ(lesson.HourAlpha(), 1.0f);
  EXPECT_EQ(lesson.MinuteAlpha(), 0.5f);
  EXPECT_TRUE(lesson.Speaking());
  lesson.control->buttonHour();
  lesson.test.Step(62);
  EXPECT_EQ(lesson.MinuteAlpha(), 0.5f);
  lesson.Tap("Canvas/Pages/Page0/MinuteHandButton");
  EXPECT_EQ(lesson.HourAlpha(), 0.5f);
  EXPECT_EQ(lesson.MinuteAlpha(), 1.0f);
  lesson.Tap("Canvas/NextButton");
  lesson.Tap("Canvas/NextButton");
  EXPECT_EQ(lesson.HourAlpha(), 1.0f);
  EXPECT_EQ(lesson.MinuteAlpha(), 1.0f);
}

TEST(TimeLessonTest, GoingHomeReturnsToTheLobby) {
  LessonSession lesson;
  // The child badge slides away over the first second, as when the lobby opens the lesson.
  lesson.test.StepSeconds(1.0f);
  lesson.Tap("Canvas/HomeButton");
  EXPECT_TRUE(lesson.test.StepUntilScene("MainScene"));
}

}  // namespace
