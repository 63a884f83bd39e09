#include <gtest/gtest.h>

#include <cmath>

#include "services/player/game_user_manager.h"
#include "app/reward/gift_burst.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "reward_run.h"
#include "support/log_capture.h"

namespace {

using reward_testing::RewardRun;

// The games' side of the contract: after asking for a step, poll every 1/30 s and go on after
// 51 polls that found the screen free.
class RewardWait : public engine::Component {
 public:
  float animationCoun = 0.0f;
  int freePolls = 0;
  int heldPolls = 0;
  bool goneOn = false;

  void CompleteReward() {
    CancelInvoke(&RewardWait::CompleteReward);
    if (RewardControl::SceneLock()) {
      ++heldPolls;
    } else {
      animationCoun += 0.01f;
      ++freePolls;
    }
    if (animationCoun > 0.5f) {
      goneOn = true;
      return;
    }
    Invoke(&RewardWait::CompleteReward, 1.0f / 30.0f);
  }
};

class RewardControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.Boot();
    run.root().SceneLabel = SceneLabelEnum::GAME;
  }

  int LitBulbs() const {
    int lit = 0;
    for (const auto& bulb : run.meter().lightBulb) lit += bulb->activeSelf();
    return lit;
  }
  bool PanelOpen() const { return CentralControl::timerCongratsUI->activeSelf(); }
  std::string PanelAmount() const {
    return run.Part("TimeRewardCongratsUI").GetChild(5)->GetComponent<engine::Text>()->text();
  }
  engine::GameObject& Gift() const { return *run.meter().gift; }
  // Runs one step of the meter to its end (steps 1 to 4) or to the open coin panel (step 5).
  void RunStep() {
    run.meter().getReward();
    ASSERT_TRUE(run.StepUntil([&] { return !RewardControl::SceneLock() || PanelOpen(); }, 8.0f));
  }
  void ConfirmPanel() {
    run.Tap(run.Part("TimeRewardCongratsUI/ConfirmButton"));
    ASSERT_TRUE(run.StepUntil([&] { return !PanelOpen(); }, 3.0f));
  }

  RewardRun run;
};

TEST_F(RewardControlTest, AStepLightsOneBulbSavesItAndLetsGoTwoSecondsLater) {
  RewardControl& meter = run.meter();
  const double asked = run.test.clock().RealSeconds();
  meter.getReward();
  EXPECT_TRUE(RewardControl::SceneLock()) << "set before getReward returns";
  EXPECT_TRUE(meter.gameObject().activeSelf());

  ASSERT_TRUE(run.StepUntil([&] { return LitBulbs() == 1; }, 2.0f));
  const double lit = run.test.clock().RealSeconds();
  EXPECT_NEAR(lit - asked, 1.0, 0.05);
  EXPECT_EQ(run.child().giftProgress, 1);
  EXPECT_EQ(run.SavedChild().giftProgress, 1);
  EXPECT_FLOAT_EQ(meter.currentProgress->transform().localScale().y, 0.2f);
  EXPECT_TRUE(RewardControl::SceneLock());

  ASSERT_TRUE(run.StepUntil([] { return !RewardControl::SceneLock(); }, 3.0f));
  EXPECT_NEAR(run.test.clock().RealSeconds() - lit, 2.0, 0.05);
  EXPECT_FALSE(meter.gameObject().activeSelf());
  EXPECT_EQ(LitBulbs(), 1) << "a lit bulb stays lit between steps";
  EXPECT_EQ(meter.currentAnim, 1);
  EXPECT_FALSE(Gift().activeSelf());
}

TEST_F(RewardControlTest, TheGameGoesOnAfterFiftyOneFreePollsHowEverLongTheMeterHoldsTheScreen) {
  float sum = 0.0f;
  for (int i = 0; i < 50; ++i) sum += 0.01f;
  ASSERT_FALSE(sum > 0.5f) << "fifty 32-bit steps of 0.01 stay at or under a half";

  auto* wait = run.root().gameObject().AddComponent<RewardWait>();
  run.meter().getReward();
  wait->CompleteReward();
  ASSERT_TRUE(run.StepUntil([&] { return wait->goneOn; }, 8.0f));
  EXPECT_EQ(wait->freePolls, 51);
  // The step holds the screen for its fill (about 1 s) and 2 s after the bulb lights.
  EXPECT_NEAR(wait->heldPolls, 3 * 30, 3);
}

TEST_F(RewardControlTest, AFillRunsFromTheChildsStepsToTheNext) {
  run.child().giftProgress = 3;
  run.meter().Init();
  EXPECT_EQ(LitBulbs(), 3);
  EXPECT_FALSE(run.meter().gameObject().activeSelf());

  run.meter().getReward();
  ASSERT_NE(run.meter().audioClips[3], nullptr);
  EXPECT_EQ(run.meter().audioSources[0]->clip, run.meter().audioClips[3]) << "step 4's own clip";
  EXPECT_TRUE(run.meter().audioSources[0]->isPlaying());
  engine::Transform& bar = run.meter().currentProgress->transform();
  EXPECT_FLOAT_EQ(bar.localScale().y, 0.6f);
  run.test.StepSeconds(0.5f);
  EXPECT_GT(bar.localScale().y, 0.65f);
  EXPECT_LT(bar.localScale().y, 0.75f);
  ASSERT_TRUE(run.StepUntil([&] { return LitBulbs() == 4; }, 1.0f));
  EXPECT_FLOAT_EQ(bar.localScale().y, 0.8f);
  EXPECT_EQ(run.SavedChild().giftProgress, 4);
}

TEST_F(RewardControlTest, FiveStepsBringTheGiftAndTenCoinsThatCountUpOnTheBadge) {
  const int coinsBefore = run.child().coinEarn;
  for (int step = 1; step <= 4; ++step) {
    RunStep();
    ASSERT_EQ(LitBulbs(), step);
  }
  RewardControl& meter = run.meter();
  meter.getReward();
  ASSERT_TRUE(run.StepUntil([&] { return LitBulbs() == 5; }, 2.0f));
  EXPECT_EQ(run.SavedChild().giftProgress, 5) << "an uncollected gift survives a restart";
  EXPECT_TRUE(Gift().activeSelf());
  const engine::Vec3 rest = Gift().transform().localPosition();

  // It waits half a second, then flies to the middle of the screen in about a second.
  run.test.StepSeconds(0.4f);
  EXPECT_EQ(Gift().transform().localPosition(), rest);
  ASSERT_TRUE(run.StepUntil([&] { return meter.currentAnim == RewardControl::kGiftJiggle; }, 1.5f));
  EXPECT_NEAR(Gift().transform().localPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(Gift().transform().localPosition().y, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(Gift().transform().localScale().x, 0.5f);

  // Three swings to 10 degrees and back.
  float widest = 0.0f;
  int swings = 0;
  bool leaning = false;
  ASSERT_TRUE(run.StepUntil(
      [&] {
        float angle = Gift().transform().localEulerZ();
        widest = std::max(widest, angle);
        if (angle > 5.0f) leaning = true;
        if (leaning && angle < 1.0f) {
          ++swings;
          leaning = false;
        }
        return meter.currentAnim == RewardControl::kCoinPanelOpen;
      },
      2.0f));
  EXPECT_FLOAT_EQ(widest, 10.0f);
  EXPECT_EQ(swings, 3);
  EXPECT_TRUE(Gift().GetChild(0)->GetComponent<GiftBurst>()->playing());

  ASSERT_TRUE(run.StepUntil([&] { return PanelOpen(); }, 0.5f));
  EXPECT_FALSE(Gift().GetComponent<engine::Image>()->enabled()) << "the gift has burst";
  EXPECT_EQ(PanelAmount(), "10");
  EXPECT_TRUE(RewardControl::SceneLock()) << "the game waits for the child to collect";
  run.test.StepSeconds(5.0f);
  EXPECT_TRUE(RewardControl::SceneLock());

  ConfirmPanel();
  EXPECT_FALSE(RewardControl::SceneLock());
  EXPECT_FALSE(CentralControl::animationLock);
  EXPECT_EQ(run.root().playerCoinsEarned->text(), std::to_string(coinsBefore + 10));
  EXPECT_EQ(run.child().coinEarn, coinsBefore + 10);
  EXPECT_EQ(run.SavedChild().coinEarn, coinsBefore + 10);
  EXPECT_EQ(run.SavedChild().giftProgress, 0);
  EXPECT_EQ(LitBulbs(), 0);
  EXPECT_EQ(meter.currentAnim, 0);
  EXPECT_FALSE(meter.gameObject().activeSelf());
  EXPECT_FALSE(Gift().activeSelf());
  EXPECT_TRUE(Gift().GetComponent<engine::Image>()->enabled());
  EXPECT_EQ(Gift().transform().localPosition(), meter.initPos);
  EXPECT_EQ(Gift().transform().localScale(), meter.initScale);
  EXPECT_EQ(meter.audioSources[0]->clip, nullptr);
  EXPECT_GT(CentralControl::timeRemaining, 7100.0f) << "the timed reward is untouched";
}

TEST_F(RewardControlTest, ALobbyStartShowsOnlyThisChildsBulbs) {
  run.child().giftProgress = 4;
  run.meter().Init();
  ASSERT_EQ(LitBulbs(), 4);

  GameUser* user = GameUserManager::User();
  user->profileCreation("Mia", "5", "Avatar_00");
  GameUserManager::SetProfileID(1);
  run.child().giftProgress = 1;
  run.meter().Init();
  EXPECT_EQ(LitBulbs(), 1);
  EXPECT_TRUE(run.meter().lightBulb[0]->activeSelf());
  EXPECT_FALSE(run.meter().gameObject().activeSelf());
  EXPECT_FALSE(RewardControl::SceneLock());
}

TEST_F(RewardControlTest, AnUncollectedGiftIsGivenAgainAtTheNextLobbyStart) {
  run.root().SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  run.child().giftProgress = 5;
  run.meter().Init();
  EXPECT_TRUE(run.meter().gameObject().activeSelf());
  EXPECT_TRUE(RewardControl::SceneLock());
  EXPECT_EQ(LitBulbs(), 4);
  EXPECT_EQ(run.meter().currentAnim, 4);

  ASSERT_TRUE(run.StepUntil([&] { return PanelOpen(); }, 6.0f));
  EXPECT_EQ(LitBulbs(), 5);
  EXPECT_EQ(PanelAmount(), "10");
  ConfirmPanel();
  EXPECT_EQ(run.SavedChild().giftProgress, 0);
  EXPECT_EQ(run.SavedChild().coinEarn, 10);
}

TEST_F(RewardControlTest, AFailedSaveInAStepIsLoggedAndTheGameNeverWaitsForEver) {
  testing_support::LogCapture log;
  run.BreakProfileFolder();
  RunStep();
  EXPECT_FALSE(RewardControl::SceneLock());
  EXPECT_EQ(LitBulbs(), 1);
  EXPECT_EQ(run.child().giftProgress, 1) << "kept in memory for the next save";
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "RewardControl: saving the gift progress failed"));

  run.child().giftProgress = 4;
  run.meter().Init();
  RunStep();
  ASSERT_TRUE(PanelOpen()) << "the fifth step reaches the coins despite the failed save";
  ConfirmPanel();
  EXPECT_FALSE(RewardControl::SceneLock());
  EXPECT_FALSE(CentralControl::animationLock);
  EXPECT_EQ(run.child().coinEarn, 10);
  EXPECT_EQ(run.child().giftProgress, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "saving the collected coins failed"));
}

}  // namespace
