/*
 * Plays the quiz, in which a child taps the clock that shows the asked time, in a headless app and
 * checks its questions, taps, timing and wording. Session boots the app root, sets the player's
 * level and opens the scene; tests then tap clocks at their world positions and read the control.
 * A question is answerable once lockCheck is false, and a right tap closes it until the animation,
 * and every third time the gift meter, is over. Tests about the drawn times or texts call
 * startQuestion directly to see many questions without playing them.
 */
#include "games/take_the_quiz/time_quiz_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "games/take_the_quiz/take_the_quiz_scene.h"
#include "games/take_the_quiz/time_quiz_clock.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"
#include "support/pointer_script.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

// One run of the app from the app root into the quiz, tapped like a child would.
class Session {
 public:
  // The level belongs to the player, so it is set after Boot and before the game opens, where the
  // first question is drawn from it. The language has to be stored earlier, before Boot. The fixed
  // default seed makes the drawn times repeatable.
  explicit Session(std::int32_t level = 0, const char* language = "en", std::uint32_t seed = 1234)
      : test(seed), pointer(test) {
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Platform::SetAnalytics(analytics);
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode(language).Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    GameUserManager::Player().clockLevel = level;
    CommonUsed::loadTimeAudio();
    OpenGame();
  }

  void OpenGame() {
    CentralControl::Instance()->EnablePlayer(false);
    test.runtime().LoadSceneNow(kTakeTheQuizSceneName);
    test.Step();
    control = GameObject::Find("Canvas")->GetComponent<TimeQuizControl>();
  }

  // The limit counts frames and not seconds: 1800 frames are 30 s at sixty frames a second but 150
  // s at twelve. The result is false when the question is still locked at the end.
  bool WaitForOpenQuestion(float frameSeconds = 1.0f / 60.0f) {
    for (int frame = 0; frame < 60 * 30 && control->lockCheck; ++frame) test.Step(1, frameSeconds);
    return !control->lockCheck;
  }

  // Returns the first active clock that shows the asked time, or with false the first that does
  // not; hidden clocks are passed over. Repeated calls with false may therefore return the same
  // clock. The result is null when none fits.
  TimeQuizClock* Clock(bool right) const {
    for (const auto& clock : control->clocks) {
      const bool shows = clock->hour == control->ansHour && clock->min == control->ansMin;
      if (shows == right && clock->gameObject().activeSelf()) return clock.get();
    }
    return nullptr;
  }

  void Tap(const TimeQuizClock& clock) {
    pointer.Tap(engine::Camera::main()->WorldToScreenPoint(clock.transform().position()).xy());
  }

  // Returns void so that ASSERT_TRUE can be used. It first waits for the lock, because a tap on a
  // locked question would be ignored and nothing would be counted.
  void AnswerRight() {
    ASSERT_TRUE(WaitForOpenQuestion());
    Tap(*Clock(true));
  }

  // The text fades by its alpha, and 1 means that it is fully drawn.
  float TextAlpha() const { return control->display->color().a; }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  std::shared_ptr<testing_support::RecordingAnalytics> analytics =
      std::make_shared<testing_support::RecordingAnalytics>();
  // Borrowed from the open scene and set again by OpenGame. It should not be used after the scene
  // has been left.
  TimeQuizControl* control = nullptr;
};

// The step is the grid on which minutes may fall: 60 leaves full hours alone, 15 allows 0, 15, 30
// and 45, and 1 allows each minute. Full hours give just twelve distinct times, so level 0 is
// where a duplicate is likeliest.
TEST(TakeTheQuizTest, NoTwoClocksOfAQuestionShowTheSameTimeAndTheMinutesFollowTheLevel) {
  struct Case {
    std::int32_t level;
    std::int32_t minuteStep;
  };
  for (const Case& c : {Case{0, 60}, Case{1, 30}, Case{2, 15}, Case{3, 5}, Case{4, 1}}) {
    SCOPED_TRACE(c.level);
    Session game(c.level);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    for (int question = 0; question < 40; ++question) {
      game.control->startQuestion();
      std::set<std::pair<int, int>> shown;
      for (const auto& clock : game.control->clocks) {
        EXPECT_EQ(clock->min % c.minuteStep, 0);
        EXPECT_GE(clock->hour, 0);
        EXPECT_LT(clock->hour, 12);
        shown.insert({clock->hour, clock->min});
      }
      // A set drops equal pairs, so it is as large as the list of clocks when no two of them
      // agree. The next check makes sure that the asked time is on one of them, otherwise the
      // question could not be answered.
      EXPECT_EQ(shown.size(), game.control->clocks.size());
      EXPECT_EQ(shown.count({game.control->ansHour, game.control->ansMin}), 1u);
    }
  }
}

TEST(TakeTheQuizTest, AClockBeyondTheLevelsDistinctTimesStaysAwayInsteadOfDrawingForever) {
  Session game(0);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  game.control->times.clear();
  // A used time is stored as hour * 100 + minute, so 11:00 is 1100. The loop marks all twelve full
  // hours as taken, which leaves level 0 nothing to draw.
  for (std::int32_t hour = 0; hour < 12; ++hour) game.control->times.push_back(hour * 100);
  TimeQuizClock& clock = *game.control->clocks[0];
  game.control->randomTime(clock);
  EXPECT_FALSE(clock.gameObject().activeSelf());
  // The clock that found no time must not add an entry either, or the list would hold a time that
  // no clock shows.
  EXPECT_EQ(game.control->times.size(), 12u);
}

TEST(TakeTheQuizTest, WrongTapsCountOncePerQuestionAndLeaveItOpenForTheRightTap) {
  Session game(2);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  TimeQuizClock* wrong = game.Clock(false);
  // Needed because the pointer is dereferenced on the next line.
  ASSERT_NE(wrong, nullptr);
  game.Tap(*wrong);
  EXPECT_TRUE(wrong->wrongIcon->activeSelf());
  game.Tap(*wrong);
  // Three wrong taps have been made by now, yet the question counts as wrong once. The lock must
  // stay open so that the right clock can still be tapped.
  game.Tap(*game.Clock(false));
  EXPECT_EQ(game.control->wrongs, 1);
  EXPECT_EQ(game.control->wrong->text(), "1");
  EXPECT_FALSE(game.control->lockCheck);

  game.Tap(*game.Clock(true));
  EXPECT_EQ(game.control->corrects, 1);
  // The right answer adds to its own counter and leaves the earlier mistake standing.
  EXPECT_EQ(game.control->wrongs, 1);
  EXPECT_TRUE(game.control->lockCheck);
}

TEST(TakeTheQuizTest, ATapWhileTheTimeIsSpokenIsIgnoredAndTheHintStillComes) {
  Session game(0);
  // At this moment the question is on screen and its time is still being spoken, which the
  // assertion on the lock confirms.
  game.test.StepSeconds(1.05f);
  ASSERT_TRUE(game.control->lockCheck);
  game.Tap(*game.Clock(true));
  EXPECT_EQ(game.control->corrects, 0);
  EXPECT_EQ(game.control->wrongs, 0);
  // The ignored tap must leave no trace: had it marked the question as already tried, a later
  // mistake in it might go uncounted.
  EXPECT_FALSE(game.control->sameQuastion);

  ASSERT_TRUE(game.WaitForOpenQuestion());
  game.test.StepSeconds(1.1f);
  EXPECT_TRUE(game.control->hintHand->activeSelf());
  // The first tap puts the hint away for the rest of the visit.
  game.Tap(*game.Clock(false));
  EXPECT_FALSE(game.control->hintHand->activeSelf());
  // Hiding the hand is not enough. A call still scheduled would bring it back, so the schedule has
  // to be empty as well.
  EXPECT_FALSE(game.control->IsInvoking(&GameFrame::ShowHintOnce));
  game.Tap(*game.Clock(true));
  ASSERT_TRUE(game.WaitForOpenQuestion());
  // In the first question the hand was out 1.1 s after the lock opened, so 1.5 s would be enough
  // to catch it coming back.
  game.test.StepSeconds(1.5f);
  EXPECT_FALSE(game.control->hintHand->activeSelf());
}

TEST(TakeTheQuizTest, ARightTapBringsNewTimesAndTheirTextsOnceTheAnimationIsOver) {
  Session game(3);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  // A copy, since the control refills its own list when the next question is drawn.
  const std::vector<std::int32_t> before = game.control->times;
  game.Tap(*game.Clock(true));
  // Two seconds after the tap the answered question must still stand, and by 2.7 s the new one
  // must be there. The change has to fall between these two points.
  game.test.StepSeconds(2.0f);
  EXPECT_EQ(game.control->times, before);
  game.test.StepSeconds(0.7f);
  EXPECT_NE(game.control->times, before);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  EXPECT_EQ(game.TextAlpha(), 1.0f);
}

TEST(TakeTheQuizTest, AtASlowFrameRateTheNextQuestionStillWaitsForTheAnimationAndShowsItsTexts) {
  constexpr float kSlowFrame = 1.0f / 12.0f;
  Session game(1);
  ASSERT_TRUE(game.WaitForOpenQuestion(kSlowFrame));
  const std::vector<std::int32_t> before = game.control->times;
  game.Tap(*game.Clock(true));
  // Waits for the change itself instead of a fixed time, because coarse frames shift when it
  // lands. The limit is 240 frames, 20 s at this rate.
  for (int frame = 0; frame < 12 * 20 && game.control->times == before; ++frame)
    game.test.Step(1, kSlowFrame);
  ASSERT_NE(game.control->times, before);
  // Forty frames are about 3.3 s, time for the fade to end. The alpha must then be exactly 1: with
  // steps of a twelfth of a second a fade must not stop short of its end.
  for (int frame = 0; frame < 40; ++frame) game.test.Step(1, kSlowFrame);
  EXPECT_EQ(game.TextAlpha(), 1.0f);
  EXPECT_FALSE(game.control->display->text().empty());
}

TEST(TakeTheQuizTest, EveryThirdRightAnswerWaitsForTheGiftMeterBeforeTheNextQuestion) {
  Session game(0);
  game.AnswerRight();
  // Time for the next question to be drawn, as 2.7 s is past the right-tap animation.
  game.test.StepSeconds(2.7f);
  game.AnswerRight();
  game.test.StepSeconds(2.7f);
  EXPECT_EQ(CompleteCountOf<TimeQuizControl>(), 2);
  game.AnswerRight();
  // The count drops to zero at the third right tap itself, before the gift meter has finished.
  EXPECT_EQ(CompleteCountOf<TimeQuizControl>(), 0);
  const std::vector<std::int32_t> asked = game.control->times;
  // Longer than the 2.7 s an ordinary question takes to change, so unchanged times show that the
  // reward is holding the next one back.
  game.test.StepSeconds(3.0f);
  EXPECT_TRUE(RewardControl::SceneLock());
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  EXPECT_EQ(game.control->times, asked);

  for (int frame = 0; frame < 60 * 20 && RewardControl::SceneLock(); ++frame) game.test.Step();
  // Tells a lock that was released from a loop that merely ran out of frames.
  ASSERT_FALSE(RewardControl::SceneLock());
  game.test.StepSeconds(2.5f);
  EXPECT_NE(game.control->times, asked);
}

TEST(TakeTheQuizTest, SpanishAsksInTheSingularOnlyAroundOneOClockAndGermanClosesWithIst) {
  struct Case {
    const char* language;
    const char* singular;
    const char* plural;
  };
  for (const Case& c :
       {Case{"es", "Toca el reloj que marca la", "Toca el reloj que marca las"},
        Case{"de", "Tippe auf die Uhr, auf der es", "Tippe auf die Uhr, auf der es"},
        Case{"en", "Tap the clock that shows", "Tap the clock that shows"}}) {
    SCOPED_TRACE(c.language);
    // Level 4 allows each minute, so times past the half hour come up, where the hour that is
    // spoken can be the next one.
    Session game(4, c.language);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    for (int question = 0; question < 200; ++question) {
      game.control->startQuestion();
      // The expectation uses the control's own rule; that rule is checked against fixed times in
      // the next test.
      const bool singular =
          TimeQuizControl::SingularInSpanish(game.control->ansHour, game.control->ansMin);
      EXPECT_EQ(game.control->display1->text(), singular ? c.singular : c.plural);
      const std::string& caption = game.control->display->text();
      // Compares two truth values, so it demands the ending in German and forbids it in the other
      // languages.
      EXPECT_EQ(caption.ends_with(" ist"), std::string(c.language) == "de") << caption;
      // The sentence already holds the article; the caption must not say it again.
      if (std::string(c.language) == "es") {
        EXPECT_FALSE(caption.starts_with("la ") || caption.starts_with("las ")) << caption;
        EXPECT_EQ(caption.starts_with("una "), singular) << caption;
      }
    }
  }
}

// Hour 0 is twelve. Up to the half hour a time is named after its own hour. In this table 35, 40,
// 45 and 59 go with the coming hour, while 31 and 44 keep their own. So 1:35 is plural because it
// is counted from two, and 0:35 is singular because it is counted from one.
TEST(TakeTheQuizTest, SingularSpanishTimesAreTheOnesSaidWithOne) {
  struct Case {
    std::int32_t hour;
    std::int32_t minute;
    bool singular;
  };
  for (const Case& c :
       {Case{1, 0, true},   Case{1, 30, true},   Case{1, 31, true},  Case{1, 35, false},
        Case{1, 44, true},  Case{1, 45, false},  Case{0, 31, false}, Case{0, 35, true},
        Case{0, 40, true},  Case{0, 44, false},  Case{0, 30, false}, Case{0, 59, true},
        Case{2, 0, false},  Case{11, 45, false}}) {
    EXPECT_EQ(TimeQuizControl::SingularInSpanish(c.hour, c.minute), c.singular)
        << c.hour << ":" << c.minute;
  }
}

TEST(TakeTheQuizTest, GoingHomeEndsTheGameAndTheNextVisitCountsAfresh) {
  Session game(0);
  game.AnswerRight();
  game.test.StepSeconds(2.7f);
  game.AnswerRight();
  EXPECT_EQ(CompleteCountOf<TimeQuizControl>(), 2);
  // Two right answers are on the count here, one short of the gift. Leaving must drop them, or the
  // next visit would reach a gift after a single answer.
  game.control->backHome();
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  EXPECT_EQ(CompleteCountOf<TimeQuizControl>(), 0);
  // The recorder belongs to the Session and not to the scene, so its events outlive the control.
  const auto& events = game.analytics->events;
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "GameEnd" && event.parameters.at("GameName") == "Time_Quiz";
  }));
}

}  // namespace
