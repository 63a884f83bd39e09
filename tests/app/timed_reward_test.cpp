#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/reward/departure_moment.h"
#include "app/reward/mobile_notifs.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/text.h"
#include "reward_run.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using reward_testing::RewardRun;
using std::chrono::seconds;

class TimedRewardTest : public ::testing::Test {
 protected:
  void SetUp() override { run.Boot(); }

  engine::GameObject& Timer() const { return *CentralControl::timer; }
  std::string Countdown() const {
    return Timer().GetChild(0)->GetChild(1)->GetComponent<engine::Text>()->text();
  }
  bool ShowsClaimSign() const {
    return !Timer().GetChild(0)->activeSelf() && Timer().GetChild(1)->activeSelf();
  }
  bool TimerButtonOn() const { return Timer().GetComponent<engine::Button>()->interactable(); }
  bool PanelOpen() const { return CentralControl::timerCongratsUI->activeSelf(); }
  std::string PanelAmount() const {
    return run.Part("TimeRewardCongratsUI").GetChild(5)->GetComponent<engine::Text>()->text();
  }
  // Two hours pass on the clock, without stepping two hours of frames.
  void MakeDue() {
    run.test.clock().Advance(7200.0);
    CentralControl::timeRemaining = 0.0f;
    run.test.Step();
  }
  // The stored moment keeps 100-ns ticks.
  static void ExpectSameMoment(std::optional<engine::Clock::TimePoint> stored,
                               engine::Clock::TimePoint moment) {
    ASSERT_TRUE(stored.has_value());
    EXPECT_LT(std::chrono::abs(*stored - moment), std::chrono::nanoseconds(100));
  }
  void Leave(float awaySeconds) {
    run.test.runtime().SendApplicationPause(true);
    run.test.clock().Advance(awaySeconds);
    run.test.runtime().SendApplicationPause(false);
  }
  void TapConfirm() { run.Tap(run.Part("TimeRewardCongratsUI/ConfirmButton")); }

  RewardRun run;
};

TEST_F(TimedRewardTest, FirstStartCountsTwoHoursFromTheStart) {
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("TimeRemaining"), 7200.0f);
  EXPECT_EQ(Countdown(), "02:00:00");
  EXPECT_TRUE(Timer().activeInHierarchy());
  EXPECT_FALSE(TimerButtonOn());
  EXPECT_TRUE(run.root().scheduleNotif);
}

TEST_F(TimedRewardTest, TheCountdownReadsHoursMinutesAndSecondsWithTheAddedSecond) {
  struct Case {
    float left;
    const char* shown;
  };
  for (const Case& c :
       {Case{7199.99f, "02:00:00"}, Case{3600.5f, "01:00:01"}, Case{3599.0f, "01:00:00"},
        Case{61.25f, "00:01:02"}, Case{59.9f, "00:01:00"}, Case{0.5f, "00:00:01"}}) {
    CentralControl::timeRemaining = c.left + RewardRun::kFrame;
    run.test.Step();
    EXPECT_EQ(Countdown(), c.shown) << c.left << " s left";
  }
}

TEST_F(TimedRewardTest, TheCountdownRunsInAGameWhereTheTimerIsHidden) {
  run.root().SceneLabel = SceneLabelEnum::GAME;
  CentralControl::timeRemaining = 100.0f;
  const float before = CentralControl::timeRemaining;
  run.test.StepSeconds(3.0f);
  EXPECT_FALSE(Timer().activeSelf());
  EXPECT_NEAR(before - CentralControl::timeRemaining, 3.0f, 0.01f);
  run.root().SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  run.test.Step();
  EXPECT_TRUE(Timer().activeSelf());
}

TEST_F(TimedRewardTest, WhenTheTimeIsUpTheTimerTurnsIntoAnAnimatedClaimButton) {
  CentralControl::timeRemaining = 0.5f * RewardRun::kFrame;
  run.test.Step();
  run.test.Step();
  EXPECT_FLOAT_EQ(CentralControl::timeRemaining, 0.0f);
  EXPECT_TRUE(ShowsClaimSign());
  EXPECT_TRUE(TimerButtonOn());
  EXPECT_FALSE(run.root().scheduleNotif);
  engine::GameObject& rays = *Timer().GetChild(1)->GetChild(0);
  const float angle = rays.transform().localEulerZ();
  run.test.Step();
  EXPECT_NE(rays.transform().localEulerZ(), angle) << "the attention loop steps every frame";
}

TEST_F(TimedRewardTest, LeavingStoresTheCountdownAndTheReminderIsCancelledOnReturn) {
  CentralControl::timeRemaining = 100.0f;
  const auto leftAt = run.test.clock().UtcNow();
  run.test.runtime().SendApplicationPause(true);

  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("TimeRemaining"), 100.0f);
  ExpectSameMoment(DepartureMoment::Parse(engine::Prefs::GetString("sysString")), leftAt);
  ASSERT_EQ(run.reminders->scheduled.size(), 1u);
  EXPECT_EQ(run.reminders->scheduled[0].fireTimeUtc, leftAt + seconds(100));
  EXPECT_EQ(run.reminders->scheduled[0].title, "Horlune");
  EXPECT_FALSE(run.reminders->scheduled[0].text.empty());
  ASSERT_FALSE(run.reminders->channels.empty());
  EXPECT_EQ(run.reminders->channels[0].id, "reminder_channel_id");
  EXPECT_EQ(run.reminders->channels[0].name, "Notification Channel");
  EXPECT_EQ(run.reminders->channels[0].description, "Reminder notifications");

  run.test.clock().Advance(40.0);
  run.test.runtime().SendApplicationPause(false);
  EXPECT_TRUE(run.reminders->scheduled.empty());
  EXPECT_NEAR(CentralControl::timeRemaining, 60.0f, 0.001f);
  run.test.Step();
  EXPECT_EQ(Countdown(), "00:01:00");
}

TEST_F(TimedRewardTest, ReturningAfterTheCountdownWouldHaveEndedMakesTheRewardDue) {
  CentralControl::timeRemaining = 100.0f;
  Leave(200.0f);
  EXPECT_FLOAT_EQ(CentralControl::timeRemaining, 0.0f);
  run.test.Step();
  EXPECT_TRUE(ShowsClaimSign());
  EXPECT_TRUE(TimerButtonOn());
}

TEST_F(TimedRewardTest, LeavingWhileTheRewardIsDueSchedulesNothingAndKeepsItDue) {
  MakeDue();
  const int cancelled = run.reminders->cancelAllCount;
  run.test.runtime().SendApplicationPause(true);
  run.test.runtime().SendApplicationQuit();
  EXPECT_TRUE(run.reminders->scheduled.empty());
  EXPECT_GT(run.reminders->cancelAllCount, cancelled);
  EXPECT_FLOAT_EQ(CentralControl::timeRemaining, 0.0f) << "a reward due in the first run stays due";
}

TEST_F(TimedRewardTest, QuittingWhileCountingStoresTheCountdownAndSchedulesTheReminder) {
  CentralControl::timeRemaining = 250.0f;
  run.test.runtime().SendApplicationQuit();
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("TimeRemaining"), 250.0f);
  ASSERT_EQ(run.reminders->scheduled.size(), 1u);
  EXPECT_EQ(run.reminders->scheduled[0].fireTimeUtc, run.test.clock().UtcNow() + seconds(250));
}

TEST_F(TimedRewardTest, AReminderWithNothingLeftFiresASecondAfterLeaving) {
  run.root().MobileNotif()->SendNotification(0.0f);
  ASSERT_EQ(run.reminders->scheduled.size(), 1u);
  EXPECT_EQ(run.reminders->scheduled[0].fireTimeUtc, run.test.clock().UtcNow() + seconds(1));
}

TEST_F(TimedRewardTest, AClockChangedWhileAwayCannotStretchTheWaitPastTwoHours) {
  CentralControl::timeRemaining = 100.0f;
  Leave(-3.0f * 3600.0f);
  EXPECT_FLOAT_EQ(CentralControl::timeRemaining, 7200.0f);
}

TEST_F(TimedRewardTest, CollectingPaysFiftyCoinsCountedUpOnTheBadgeAndRestartsTheCountdown) {
  run.child().coinEarn = 7;
  run.root().UpdatePlayerProfile();
  MakeDue();
  run.Tap(Timer());
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(PanelAmount(), "50");

  TapConfirm();
  const auto claimedAt = run.test.clock().UtcNow();
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("TimeRemaining"), 7200.0f);
  // With the claim's moment stored, a crash now cannot pay again at the next start.
  ExpectSameMoment(DepartureMoment::Parse(engine::Prefs::GetString("sysString")), claimedAt);
  EXPECT_FALSE(TimerButtonOn());
  EXPECT_FALSE(ShowsClaimSign());

  // The count-up starts half a second after the confirm and adds a coin every 0.02 s.
  run.test.StepSeconds(0.45f);
  EXPECT_EQ(run.root().playerCoinsEarned->text(), "7");
  run.test.StepSeconds(0.1f);
  EXPECT_TRUE(CentralControl::animationLock);
  ASSERT_TRUE(run.StepUntil([] { return !CentralControl::animationLock; }, 2.0f));
  EXPECT_EQ(run.root().playerCoinsEarned->text(), "57");
  EXPECT_EQ(run.child().coinEarn, 57);
  EXPECT_EQ(run.SavedChild().coinEarn, 57);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(CentralControl::coinReward, 0);
  EXPECT_GT(CentralControl::timeRemaining, 7190.0f);
}

TEST_F(TimedRewardTest, CoinsStopAtTheLargestCountInsteadOfWrapping) {
  constexpr int kMost = std::numeric_limits<std::int32_t>::max();
  for (int start : {kMost - 20, kMost}) {
    SCOPED_TRACE(start);
    run.child().coinEarn = start;
    run.root().UpdatePlayerProfile();
    MakeDue();
    run.Tap(Timer());
    TapConfirm();
    run.test.StepSeconds(0.55f);
    ASSERT_TRUE(run.StepUntil([] { return !CentralControl::animationLock; }, 2.0f));
    EXPECT_EQ(run.child().coinEarn, kMost);
    EXPECT_EQ(run.SavedChild().coinEarn, kMost);
    EXPECT_EQ(run.root().playerCoinsEarned->text(), std::to_string(kMost));
  }
}

TEST_F(TimedRewardTest, AStoredDepartureThatIsNoMomentCannotForgeLogLines) {
  engine::Prefs::SetString("sysString", "12\n[error] forged\r");
  testing_support::LogCapture log;
  run.root().TimerConfig();
  ASSERT_TRUE(log.Contains(engine::LogLevel::Warning, "sysString"));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find_first_of("\n\r"), std::string::npos) << line.text;
  }
  EXPECT_FLOAT_EQ(CentralControl::timeRemaining, 7200.0f);
}

TEST_F(TimedRewardTest, ASecondConfirmWhileCoinsArePaidDoesNothing) {
  MakeDue();
  run.Tap(Timer());
  TapConfirm();
  const double claimed = run.test.clock().RealSeconds();
  TapConfirm();
  run.test.StepSeconds(0.6f);
  ASSERT_TRUE(CentralControl::animationLock);
  run.root().CollectCoinsContinue();
  ASSERT_TRUE(run.StepUntil([&] { return !PanelOpen(); }, 3.0f));
  EXPECT_EQ(run.child().coinEarn, 50);
  EXPECT_EQ(run.root().playerCoinsEarned->text(), "50");
  const auto sinceClaim = static_cast<float>(run.test.clock().RealSeconds() - claimed);
  EXPECT_NEAR(CentralControl::timeRemaining, 7200.0f - sinceClaim, 0.05f)
      << "the countdown was not restarted again";
}

TEST_F(TimedRewardTest, ASecondConfirmOfTheGiftsCoinsDoesNotClaimTheTimedReward) {
  MakeDue();
  run.child().giftProgress = 4;
  run.root().Reward()->Init();
  run.root().Reward()->getReward();
  ASSERT_TRUE(run.StepUntil([&] { return PanelOpen(); }, 6.0f));
  TapConfirm();
  TapConfirm();
  ASSERT_TRUE(run.StepUntil([&] { return !PanelOpen(); }, 3.0f));
  EXPECT_EQ(run.child().coinEarn, 10);
  run.test.Step();
  EXPECT_TRUE(ShowsClaimSign()) << "the timed reward is still there to collect";
}

TEST(TimedRewardRestartTest, AStartAfterAClaimGoesOnCountingFromTheClaim) {
  testing_support::TempFolder kept;
  engine::Clock::TimePoint claimedAt;
  {
    RewardRun first;
    first.Boot();
    first.test.clock().Advance(7200.0);
    CentralControl::timeRemaining = 0.0f;
    first.test.Step();
    first.Tap(*CentralControl::timer);
    claimedAt = first.test.clock().UtcNow();
    first.Tap(first.Part("TimeRewardCongratsUI/ConfirmButton"));
    first.test.StepSeconds(2.0f);
    // Ended without a pause or quit, as a crash would end it.
    std::filesystem::copy(first.test.dataFolder(), kept.path(),
                          std::filesystem::copy_options::recursive);
  }
  RewardRun second;
  std::filesystem::copy(
      kept.path(), second.test.dataFolder(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  second.test.clock().SetUtcNow(claimedAt + seconds(600));
  second.Boot();
  EXPECT_NEAR(CentralControl::timeRemaining, 7200.0f - 600.0f, 0.5f);
}

}  // namespace
