#include "games/frame/game_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "services/spoken_time/common_used.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

constexpr int kSlots = 6;
constexpr int kRightSlot = 2;
constexpr int kWrongSlot = 3;
constexpr int kPraiseSlot = 4;
constexpr int kRetrySlot = 5;

FrameSettings QuizSettings(HintForm form = HintForm::Blinking) {
  FrameSettings settings;
  settings.analyticsName = "Time_FrameTest";
  settings.voiceSlot = 1;
  settings.rightEffectSlot = kRightSlot;
  settings.wrongEffectSlot = kWrongSlot;
  settings.praiseSlot = kPraiseSlot;
  settings.retrySlot = kRetrySlot;
  settings.nextQuestionDelay = 1.5f;
  settings.afterRewardDelay = 0.5f;
  settings.hintForm = form;
  settings.firstEndsAtUnlock = form == HintForm::Blinking;
  return settings;
}

// The smallest game on the frame: every question is open at once.
class QuizGame : public GameFrame {
 public:
  static std::int32_t completeCount;

  explicit QuizGame(FrameSettings settings) : GameFrame(std::move(settings)) {}
  std::int32_t& CompleteCount() override { return completeCount; }
  void Start() override { StartFrame(); }

  void Answer(bool right, bool otherHalfOfDay = false) {
    if (!BeginAnswer()) return;
    if (right) {
      AnswerRight();
    } else {
      AnswerWrong(otherHalfOfDay);
    }
  }
  void Ask(const TimeAudio& audio) { SpeakLocked(audio); }
  void FirstTouch() { EndHint(); }
  void NextQuestion() {
    ++questions;
    lockCheck = false;
  }

  std::vector<float> scheduled;
  int questions = 0;

 protected:
  void ScheduleNextQuestion(float delay) override {
    scheduled.push_back(delay);
    Invoke(&QuizGame::NextQuestion, delay);
  }
};

std::int32_t QuizGame::completeCount = 0;

// A quiz scene on the app root, as the games run in the app.
class GameFrameTest : public ::testing::Test {
 protected:
  GameFrameTest() {
    QuizGame::completeCount = 0;
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode("en").Index);
    engine::Platform::SetAnalytics(analytics);
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    engine::SceneManager::Register("MainScene", [] { GameObject::Create("Lobby"); });
  }

  void Open(FrameSettings settings = QuizSettings(), bool withRoot = true) {
    if (withRoot) test.runtime().LoadSceneNow("Boot");
    engine::SceneManager::Register("Quiz", [this, settings] { BuildQuiz(settings); });
    test.runtime().LoadSceneNow("Quiz");
    test.Step();
  }

  void BuildQuiz(const FrameSettings& settings) {
    GameObject::Create("Main Camera")->SetTag(engine::Camera::kMainCameraTag);
    GameObject::Find("Main Camera")->AddComponent<engine::Camera>();
    GameObject* root = GameObject::Create("Quiz");
    game = root->AddComponent<QuizGame>(settings);
    for (int i = 0; i < kSlots; ++i) {
      auto* source = root->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      game->audioSource.push_back(source);
    }
    game->correct = GameObject::Create("Correct", root)->AddComponent<engine::Text>();
    game->wrong = GameObject::Create("Wrong", root)->AddComponent<engine::Text>();
    game->hintHand = GameObject::Create("HintHand", root);
    game->hintStart = GameObject::Create("HintStart", root);
    game->hintEnd = GameObject::Create("HintEnd", root);
    game->hintEnd->transform().SetPosition({6, 0, 0});
    game->hintPanel = GameObject::Create("HintPanel", root);
    game->hintPanel->SetActive(false);
  }

  // Answers right and waits until the next question is open, as long as the cycle goes on.
  void AnswerRightAndWait() {
    game->Answer(true);
    test.StepSeconds(1.6f);
  }

  bool HintShown() const { return game->hintHand->activeSelf(); }

  testing_support::TestRuntime test;
  std::shared_ptr<testing_support::RecordingAnalytics> analytics =
      std::make_shared<testing_support::RecordingAnalytics>();
  QuizGame* game = nullptr;
};

TEST_F(GameFrameTest, ThreeRightAnswersAskForOneGiftStepAndTheFourthStartsANewCycle) {
  Open();
  AnswerRightAndWait();
  AnswerRightAndWait();
  EXPECT_EQ(game->scheduled, (std::vector<float>{1.5f, 1.5f}));

  game->Answer(true);
  EXPECT_EQ(QuizGame::completeCount, 0);
  EXPECT_TRUE(game->rewarded);
  EXPECT_FALSE(RewardControl::SceneLock());
  test.StepSeconds(0.35f);
  EXPECT_TRUE(RewardControl::SceneLock());
  // The third answer waits for the gift meter instead of asking the next question.
  EXPECT_EQ(game->scheduled.size(), 2u);

  test.StepSeconds(6.0f);
  EXPECT_FALSE(RewardControl::SceneLock());
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  EXPECT_EQ(game->scheduled, (std::vector<float>{1.5f, 1.5f, 0.5f}));
  EXPECT_FALSE(game->rewarded);
  EXPECT_EQ(game->corrects, 3);
  EXPECT_EQ(game->correct->text(), "3");

  AnswerRightAndWait();
  EXPECT_EQ(QuizGame::completeCount, 1);
  test.StepSeconds(4.0f);
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
}

// The fifth gift step keeps the screen until the child collects the coins, however long.
TEST_F(GameFrameTest, TheRewardWaitHoldsWhileTheGiftMeterOwnsTheScreenThenEndsAtThe51stPoll) {
  Open();
  GameUserManager::Player().giftProgress = 4;
  CentralControl::Instance()->Reward()->currentAnim = 4;
  AnswerRightAndWait();
  AnswerRightAndWait();
  game->Answer(true);

  int polls = 0;
  float previous = game->animationCoun;
  auto stepCountingPolls = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      test.Step();
      if (game->animationCoun > previous) ++polls;
      previous = game->animationCoun;
    }
  };
  stepCountingPolls(60 * 60);
  ASSERT_TRUE(RewardControl::SceneLock());
  EXPECT_EQ(game->scheduled.size(), 2u);
  const int pollsBeforeTheMeter = polls;
  EXPECT_GT(pollsBeforeTheMeter, 0);

  CentralControl::Instance()->Reward()->CloseRewardControl();
  while (game->scheduled.size() == 2u && polls < 200) stepCountingPolls(1);
  // The poll that passes 0.5 resets the count at once, so it is not seen as a rise.
  EXPECT_EQ(polls + 1, 51);
  EXPECT_EQ(game->animationCoun, 0.0f);
  EXPECT_EQ(game->scheduled.back(), 0.5f);
}

TEST_F(GameFrameTest, BelowOneRightAnswerPerStepEveryRightAnswerAsksForAStep) {
  for (std::int32_t numCorrect : {0, -3, 1}) {
    SCOPED_TRACE(numCorrect);
    QuizGame::completeCount = 0;
    Open(QuizSettings(), false);
    game->numCorrect = numCorrect;
    game->Answer(true);
    EXPECT_TRUE(game->rewarded);
    EXPECT_TRUE(game->scheduled.empty());
  }
}

TEST_F(GameFrameTest, SpokenClipsPlayBackToBackAndTheAnswerWaitsForTheVoice) {
  Open();
  TimeAudio audio;
  for (float seconds : {0.5f, 0.25f, 0.75f})
    audio.clips.push_back(engine::AudioClip::CreateSilent("clip", seconds));
  game->Ask(audio);
  test.StepSeconds(0.1f);
  EXPECT_GT(game->audioSource[1]->time(), 0.0f);
  EXPECT_EQ(game->audioSource[2]->time(), 0.0f);
  EXPECT_TRUE(game->audioSource[2]->isPlaying());

  // Pressed while the question is spoken: nothing happens.
  game->Answer(true);
  EXPECT_EQ(game->corrects, 0);

  test.StepSeconds(0.55f);
  EXPECT_FALSE(game->audioSource[1]->isPlaying());
  EXPECT_GT(game->audioSource[2]->time(), 0.0f);
  EXPECT_EQ(game->audioSource[3]->time(), 0.0f);
  test.StepSeconds(0.75f);
  EXPECT_TRUE(game->lockCheck);
  test.StepSeconds(0.15f);
  EXPECT_FALSE(game->lockCheck);
  game->Answer(true);
  EXPECT_EQ(game->corrects, 1);
}

TEST_F(GameFrameTest, AWrongAnswerUnlocksWhenTheRetryClipHasBeenSaid) {
  Open();
  ASSERT_GT(CommonUsed::negFeedbackLength(), 0);
  game->Answer(false);
  EXPECT_EQ(game->wrongs, 1);
  EXPECT_EQ(game->wrong->text(), "1");
  const auto& retry = game->audioSource[kRetrySlot]->clip;
  ASSERT_TRUE(retry);
  EXPECT_TRUE(game->audioSource[kRetrySlot]->isPlaying());
  test.Step();
  EXPECT_TRUE(game->lockCheck);
  test.StepSeconds(retry->length());
  EXPECT_FALSE(game->lockCheck);
}

TEST_F(GameFrameTest, WithoutRetryClipsAWrongAnswerUnlocksAtOnce) {
  Open(QuizSettings(), false);
  ASSERT_EQ(CommonUsed::negFeedbackLength(), 0);
  game->Answer(false);
  EXPECT_EQ(game->wrongs, 1);
  EXPECT_FALSE(game->audioSource[kRetrySlot]->isPlaying());
  test.Step();
  EXPECT_FALSE(game->lockCheck);
}

TEST_F(GameFrameTest, TheAmPmHintShowsForTheOtherHalfOfTheDayOnlyWhenTheModeHasHalves) {
  struct Case {
    ClockMode mode;
    bool otherHalfOfDay;
    bool hintShown;
  };
  for (const Case& c :
       {Case{ClockMode::_24Hour, true, true}, Case{ClockMode::AMPMNormal, true, true},
        Case{ClockMode::AMPMSimple, true, false}, Case{ClockMode::_24Hour, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Open(QuizSettings(), false);
    game->clockMode = c.mode;
    game->Answer(false, c.otherHalfOfDay);
    EXPECT_EQ(game->hintPanel->activeSelf(), c.hintShown);
    game->CloseHintPanel();
    EXPECT_FALSE(game->hintPanel->activeSelf());
  }
}

TEST_F(GameFrameTest, TheBlinkingHintShowsASecondAfterTheFirstUnlockUntilTheFirstTouch) {
  Open();
  EXPECT_FALSE(HintShown());
  game->unlockCheck();
  EXPECT_FALSE(game->isFirst);
  test.StepSeconds(0.9f);
  EXPECT_FALSE(HintShown());
  test.StepSeconds(0.2f);
  EXPECT_TRUE(HintShown());
  test.StepSeconds(1.0f);
  EXPECT_FALSE(HintShown());
  test.StepSeconds(1.0f);
  EXPECT_TRUE(HintShown());

  game->FirstTouch();
  EXPECT_FALSE(HintShown());
  test.StepSeconds(5.0f);
  EXPECT_FALSE(HintShown());
  // Later unlocks no longer bring it back.
  game->unlockCheck();
  test.StepSeconds(3.0f);
  EXPECT_FALSE(HintShown());
}

TEST_F(GameFrameTest, TheSlidingHintGlidesFromStartToEndRestsAndStartsOverUntilTheFirstTouch) {
  Open(QuizSettings(HintForm::Sliding));
  game->unlockCheck();
  EXPECT_TRUE(game->isFirst);
  test.StepSeconds(1.05f);
  ASSERT_TRUE(HintShown());
  EXPECT_LT(game->hintHand->transform().position().x, 0.5f);
  test.StepSeconds(0.5f);
  EXPECT_NEAR(game->hintHand->transform().position().x, 3.0f, 0.5f);
  test.StepSeconds(0.55f);
  EXPECT_FALSE(HintShown());
  test.StepSeconds(1.0f);
  EXPECT_TRUE(HintShown());

  test.StepSeconds(0.3f);
  game->FirstTouch();
  EXPECT_FALSE(HintShown());
  EXPECT_FALSE(game->isFirst);
  EXPECT_EQ(game->hintProgress, 0.0f);
  test.StepSeconds(3.0f);
  EXPECT_FALSE(HintShown());
}

TEST_F(GameFrameTest, TheSlidingHintNeverAdvancesTheRewardWait) {
  Open(QuizSettings(HintForm::Sliding));
  game->unlockCheck();
  test.StepSeconds(1.5f);
  ASSERT_TRUE(HintShown());
  EXPECT_GT(game->hintProgress, 0.0f);
  EXPECT_EQ(game->animationCoun, 0.0f);
}

TEST_F(GameFrameTest, ThePulsingHintShrinksToHalfAndGrowsBackInPlaceUntilTheFirstTouch) {
  FrameSettings settings = QuizSettings(HintForm::Pulsing);
  settings.firstEndsAtUnlock = true;
  Open(settings);
  const engine::Vec3 place = game->hintHand->transform().position();
  game->unlockCheck();
  test.StepSeconds(1.05f);
  ASSERT_TRUE(HintShown());
  EXPECT_NEAR(game->hintHand->transform().localScale().x, 1.0f, 0.05f);
  test.StepSeconds(1.0f);
  EXPECT_NEAR(game->hintHand->transform().localScale().x, 0.5f, 0.05f);
  test.StepSeconds(1.0f);
  EXPECT_NEAR(game->hintHand->transform().localScale().x, 1.0f, 0.05f);
  EXPECT_EQ(game->hintHand->transform().position(), place);

  game->FirstTouch();
  EXPECT_FALSE(HintShown());
  test.StepSeconds(3.0f);
  EXPECT_FALSE(HintShown());
}

TEST_F(GameFrameTest, StartAndHomeSendTheGameEventsAndHomeResetsTheCountAndLoadsTheLobby) {
  Open();
  using Event = testing_support::RecordingAnalytics::Event;
  auto named = [&](const std::string& name) -> const Event* {
    for (const Event& event : analytics->events)
      if (event.name == name) return &event;
    return nullptr;
  };
  ASSERT_TRUE(named("GameStart"));
  EXPECT_EQ(named("GameStart")->parameters,
            (engine::Analytics::Parameters{{"GameName", "Time_FrameTest"}}));
  ASSERT_TRUE(named("level_start"));
  EXPECT_EQ(named("level_start")->parameters.at("level_name"), "Time_FrameTest");
  ASSERT_TRUE(named("screen_view"));
  EXPECT_EQ(named("screen_view")->parameters,
            (engine::Analytics::Parameters{{"screen_class", "Time_FrameTestScreen"},
                                           {"screen_name", "Time_FrameTestScreen"}}));
  EXPECT_EQ(CentralControl::Instance()->SceneLabel, SceneLabelEnum::GAME);

  AnswerRightAndWait();
  AnswerRightAndWait();
  EXPECT_EQ(QuizGame::completeCount, 2);
  game->backHome();
  EXPECT_EQ(QuizGame::completeCount, 0);
  ASSERT_TRUE(named("GameEnd"));
  EXPECT_EQ(named("GameEnd")->parameters.at("GameName"), "Time_FrameTest");
  ASSERT_TRUE(named("level_end"));
  test.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainScene");
}

}  // namespace
