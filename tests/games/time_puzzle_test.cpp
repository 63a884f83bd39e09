#include "games/time_puzzle/time_puzzle_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "games/time_puzzle/puzzle_slot_layout.h"
#include "games/time_puzzle/time_puzzle_scene.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"
#include "support/pointer_script.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

// One run of the app from the app root into the puzzle of a design, played with the finger.
class Session {
 public:
  explicit Session(const char* design = "Sky", std::uint32_t seed = 1234)
      : test(seed), pointer(test) {
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Platform::SetAnalytics(analytics);
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode("en").Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    CommonUsed::loadTimeAudio();
    CentralControl::Instance()->EnablePlayer(false);
    TimePuzzleMain::puzzleConfig = design;
    OpenPuzzle();
  }

  void OpenPuzzle() {
    test.runtime().LoadSceneNow(kTimePuzzleSceneName);
    test.Step();
    control = GameObject::Find("Canvas")->GetComponent<TimePuzzleControl>();
  }

  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    return engine::Camera::main()->WorldToScreenPoint(world).xy();
  }
  engine::Vec2 LoosePiece() const {
    return ScreenOf(control->puzzleSprite->transform().position());
  }
  // The middle of the current sprite's slot collider.
  engine::Vec2 CurrentSlot() const {
    engine::SpriteRenderer* slot = control->SlotOf(control->randIndex);
    auto* box = slot->GetComponent<engine::BoxCollider2D>();
    const engine::Transform& t = slot->transform();
    const engine::Vec3 scale = t.lossyScale();
    return ScreenOf(t.position() +
                    engine::Vec3{box->offset.x * scale.x, box->offset.y * scale.y, 0});
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }
  const engine::AudioSource& Voice() const {
    return *control->audioSource[TimePuzzleControl::kVoiceSlot];
  }

  // Carries the loose piece to `to`, rests there until the physics has seen it, and lets go;
  // returns the name of the clip said on pick-up.
  std::string Carry(engine::Vec2 to) {
    const engine::Vec2 from = LoosePiece();
    pointer.Down(from);
    test.Step();
    const std::string said = Voice().clip ? Voice().clip->name() : "";
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i) pointer.Move(from + (to - from) * (float(i) / kMoves));
    test.Step(3);
    pointer.Up(to);
    return said;
  }

  // Places the current sprite and waits for the next deal (or the end of the deals).
  std::string PlaceCurrent() {
    const std::int32_t dealt = control->count;
    const std::string said = Carry(CurrentSlot());
    for (int frame = 0;
         frame < 120 && control->count == dealt && !control->clockModel.isAnimating(); ++frame)
      test.Step();
    return said;
  }

  void FinishPuzzle() {
    while (control->count <= control->pieces() + 2 && !control->clockModel.isAnimating())
      PlaceCurrent();
  }

  // Steps until the exit has loaded the picker.
  bool WaitForPicker() {
    for (int frame = 0; frame < 60 * 60 && Scene() != "TimePuzzleMain"; ++frame) test.Step();
    return Scene() == "TimePuzzleMain";
  }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  std::shared_ptr<testing_support::RecordingAnalytics> analytics =
      std::make_shared<testing_support::RecordingAnalytics>();
  TimePuzzleControl* control = nullptr;
};

TEST(TimePuzzleTest, FourPiecesComeInSomeOrderWithoutRepeatsThenTheHourHandThenTheMinuteHand) {
  Session game("Sky");
  ASSERT_EQ(game.control->pieces(), 4);
  std::vector<std::int32_t> dealt;
  std::vector<std::string> said;
  for (int place = 0; place < 6; ++place) {
    dealt.push_back(game.control->randIndex);
    said.push_back(game.PlaceCurrent());
  }
  const std::set<std::int32_t> pieces(dealt.begin(), dealt.begin() + 4);
  EXPECT_EQ(pieces, (std::set<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(dealt[4], 5);
  EXPECT_EQ(dealt[5], 6);
  for (int place = 0; place < 6; ++place) {
    const std::string& sprite =
        game.control->design.sprites[static_cast<std::size_t>(dealt[place])];
    EXPECT_EQ(said[place], TimePuzzleControl::PickUpClipName(sprite));
  }
  EXPECT_EQ(said[4], "puzzle_hourhand");
  EXPECT_EQ(said[5], "puzzle_minutehand");
  EXPECT_TRUE(game.control->clockModel.isAnimating());
}

TEST(TimePuzzleTest, PlacedHandsFadeInWithTheTintTheSceneGaveThem) {
  Session game("Garden");
  EXPECT_EQ(game.control->clockHour->color().a, 0.0f);
  engine::Color tint{0.9f, 0.8f, 0.7f, 0.0f};
  game.control->clockHour->SetColor(tint);
  for (int place = 0; place < 5; ++place) game.PlaceCurrent();
  game.test.StepSeconds(1.2f);
  EXPECT_NEAR(game.control->clockHour->color().a, 1.0f, 0.01f);
  EXPECT_EQ(game.control->clockHour->color().r, tint.r);
  EXPECT_EQ(game.control->clockMinute->color().a, 0.0f);
}

TEST(TimePuzzleTest, APieceDroppedOffItsSlotGoesBackEvenRightAfterARightDrop) {
  Session game("Sea");
  game.PlaceCurrent();
  ASSERT_EQ(game.control->count, 2);
  const std::int32_t current = game.control->randIndex;
  // Dropped on the base but away from its slot: the last slot's contact must not count.
  game.Carry(game.ScreenOf(game.control->clock->transform().position()));
  game.test.Step(3);
  EXPECT_TRUE(game.control->puzzleSprite->gameObject().activeSelf());
  EXPECT_EQ(game.control->randIndex, current);
  EXPECT_EQ(game.control->count, 2);
  EXPECT_FALSE(game.control->IsInvoking(&TimePuzzleControl::AnimateFadeOut));
}

TEST(TimePuzzleTest, TheHintHandShowsUntilTheFirstPickUpAndNeverAgain) {
  Session game("Sky");
  game.test.StepSeconds(1.2f);
  EXPECT_TRUE(game.control->hintHand->activeSelf());
  game.PlaceCurrent();
  game.test.StepSeconds(3.0f);
  EXPECT_FALSE(game.control->hintHand->activeSelf());
  EXPECT_FALSE(game.control->IsInvoking(&TimePuzzleControl::ShowHintOnce));
}

TEST(TimePuzzleTest, TheFinishedClockRunsOneToElevenHoursAndTheExitReturnsToThePicker) {
  for (std::uint32_t seed : {3u, 11u, 99u}) {
    SCOPED_TRACE(seed);
    Session game("Toys", seed);
    game.FinishPuzzle();
    ASSERT_TRUE(game.control->clockModel.isAnimating());
    const std::int32_t run = game.control->clockModel.count();
    EXPECT_GE(run, 59);
    EXPECT_LE(run, 719);
    ASSERT_TRUE(game.WaitForPicker());
    EXPECT_EQ(TimePuzzleControl::completeCount, 1);
    const auto& events = game.analytics->events;
    EXPECT_FALSE(std::any_of(events.begin(), events.end(),
                             [](const auto& event) { return event.name == "GameEnd"; }));
  }
}

// The ending: the empty tray leaves as the clock slides to the middle, and the picker is back
// within about five seconds of the last piece, through a fade that covers the whole screen.
TEST(TimePuzzleTest, TheEndingClearsTheTrayAndIsBackAtThePickerWithinAboutFiveSeconds) {
  for (std::uint32_t seed : {3u, 11u, 99u, 2024u}) {
    SCOPED_TRACE(seed);
    Session game("Garden", seed);
    game.FinishPuzzle();
    ASSERT_TRUE(game.control->clockModel.isAnimating());
    GameObject& tray = *game.control->tray;
    const engine::Camera& camera = *engine::Camera::main();
    int frames = 0;
    bool trayGoneWithTheClockInTheMiddle = false;
    for (; frames < 60 * 10 && game.Scene() == "TimePuzzle"; ++frames) {
      if (std::abs(game.control->clock->transform().localPosition().x) < 1.0f) {
        const float x = camera.WorldToViewportPoint(tray.transform().position()).x;
        trayGoneWithTheClockInTheMiddle = !tray.activeInHierarchy() || x > 1.2f;
      }
      game.test.Step();
    }
    EXPECT_TRUE(trayGoneWithTheClockInTheMiddle);
    // About a second of the last slot's fade before the run, and at most four more.
    EXPECT_LE(frames, 60 * 4);
    EXPECT_EQ(game.Scene(), "TimePuzzleMain");
  }
}

TEST(TimePuzzleTest, EveryThirdFinishedPuzzleFillsAGiftStepAndTheExitWaitsForTheMeter) {
  Session game("Sky");
  for (int puzzle = 0; puzzle < 2; ++puzzle) {
    game.FinishPuzzle();
    ASSERT_TRUE(game.WaitForPicker());
    game.OpenPuzzle();
  }
  EXPECT_EQ(TimePuzzleControl::completeCount, 2);
  game.FinishPuzzle();
  for (int frame = 0; frame < 60 * 20 && game.control->clockModel.isAnimating(); ++frame)
    game.test.Step();
  game.test.Step(2);
  EXPECT_EQ(TimePuzzleControl::completeCount, 0);
  EXPECT_TRUE(RewardControl::SceneLock());
  game.test.StepSeconds(3.0f);
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  EXPECT_EQ(game.Scene(), "TimePuzzle");
  ASSERT_TRUE(game.WaitForPicker());
  EXPECT_FALSE(RewardControl::SceneLock());
}

TEST(TimePuzzleTest, OnlyTheBackButtonForgetsTheFinishedPuzzles) {
  Session game("Sky");
  game.FinishPuzzle();
  ASSERT_TRUE(game.WaitForPicker());
  game.OpenPuzzle();
  EXPECT_EQ(TimePuzzleControl::completeCount, 1);
  game.control->backHome();
  game.test.Step(2);
  EXPECT_EQ(game.Scene(), "TimePuzzleMain");
  EXPECT_EQ(TimePuzzleControl::completeCount, 0);
  const auto& events = game.analytics->events;
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "GameEnd" && event.parameters.at("GameName") == "Time_Puzzle";
  }));
}

TEST(TimePuzzleTest, AMissingVoiceClipPlaysNothingRatherThanTheClipBefore) {
  Session game("Sky");
  EXPECT_GT(game.control->voiceClockTime("youMadeAClock"), 0.0f);
  ASSERT_NE(game.Voice().clip, nullptr);
  EXPECT_EQ(game.control->voiceClockTime("puzzle_nosuchpiece"), 0.0f);
  EXPECT_EQ(game.Voice().clip, nullptr);
}

TEST(TimePuzzleTest, ADesignThatCannotBeLoadedGoesBackToThePicker) {
  Session game("NoSuchDesign");
  game.test.Step(2);
  EXPECT_EQ(game.Scene(), "TimePuzzleMain");
}

TEST(TimePuzzleTest, PickUpClipsAreNamedAfterTheLastPartOfTheSpriteName) {
  EXPECT_EQ(TimePuzzleControl::PickUpClipName("sky_sun"), "puzzle_sun");
  EXPECT_EQ(TimePuzzleControl::PickUpClipName("toys_big_ball"), "puzzle_ball");
  EXPECT_EQ(TimePuzzleControl::PickUpClipName("star"), "puzzle_star");
}

TEST(PuzzleSlotLayoutTest, EachBaseFamilyPutsASpriteInItsOwnSlot) {
  struct Case {
    const char* base;
    std::int32_t index;
    std::int32_t pieces;
    std::optional<std::int32_t> slot;
  };
  for (const Case& c :
       {Case{"c1", 1, 4, 0}, Case{"c9", 6, 4, 5}, Case{"c5", 1, 4, 2}, Case{"c5", 3, 4, 8},
        Case{"c6", 4, 4, 11}, Case{"c5", 5, 4, 12}, Case{"c7", 6, 4, 13}, Case{"c5", 6, 3, 13},
        Case{"c8", 1, 4, 12}, Case{"c8", 6, 4, 17}, Case{"c10", 1, 4, std::nullopt},
        Case{"", 1, 4, std::nullopt}}) {
    SCOPED_TRACE(std::string(c.base) + " " + std::to_string(c.index));
    EXPECT_EQ(PuzzleSlotLayout::SlotOf(c.base, c.index, c.pieces), c.slot);
  }
  // The hour hand of a "c5" base sits at P + 8.
  EXPECT_EQ(PuzzleSlotLayout::SlotOf("c5", 5, 4), 4 + 8);
}

TEST(PuzzleSlotLayoutTest, TheSlotsShownWithADealFollowTheBaseFamily) {
  using Slots = std::vector<std::int32_t>;
  // The first P - 1 deals show every piece slot; later ones the current slot only.
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c2", 3, 4, 1, 6), (Slots{0, 1, 2, 3}));
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c2", 3, 4, 3, 6), (Slots{0, 1, 2, 3}));
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c2", 2, 4, 4, 6), (Slots{1}));
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c2", 5, 4, 5, 6), (Slots{4}));
  // Every third slot from 2 for a piece, the own slot for a hand.
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c5", 1, 4, 1, 14), (Slots{2, 5, 8, 11}));
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c5", 6, 4, 6, 14), (Slots{13}));
  EXPECT_EQ(PuzzleSlotLayout::ShownSlots("c8", 2, 4, 1, 18), (Slots{13}));
  EXPECT_TRUE(PuzzleSlotLayout::ShownSlots("c0", 1, 4, 1, 6).empty());
  EXPECT_EQ(PuzzleSlotLayout::SlotCount("c5", 4), 14);
  EXPECT_EQ(PuzzleSlotLayout::SlotCount("c1", 4), 6);
}

}  // namespace
