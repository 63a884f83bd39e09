// Every scene the game leaves for under the loading overlay has its art read while the overlay
// shows, a few pictures a frame, so that its build reads none: a scene whose art list misses a
// picture it loads as it opens fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/loading/scene_preparation.h"
#include "app/lobby/main_control.h"
#include "app/lobby/main_scene.h"
#include "app/splash/splash_scene.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprites.h"
#include "scene_opening.h"
#include "services/player/game_user_manager.h"
#include "services/shell/game_shell.h"
#include "services/shell/scene_art.h"
#include "support/test_runtime.h"

namespace {

struct Leaving {
  const char* from;
  const char* to;
  // The lobby's match cards open one scene in two directions.
  int matchDirection = 0;
};

void PrintTo(const Leaving& leaving, std::ostream* out) {
  *out << leaving.from << " to " << leaving.to << " (match direction " << leaving.matchDirection
       << ")";
}

std::string ActiveScene() {
  return engine::SceneManager::GetActiveScene().name();
}

// What reading a scene's art under the overlay came to.
struct Preparation {
  int framesUnderOverlay = 0;
  int mostReadsInAFrame = 0;
  // In the frame the scene is built and its first frame, when it starts.
  int readsAsItOpens = 0;
};

Preparation LeaveFor(testing_support::TestRuntime& test, const std::string& scene) {
  Preparation result;
  bool left = false;
  int openingFrames = 2;
  while (openingFrames > 0 && result.framesUnderOverlay < 600) {
    // However fast the worker is, it has made what it was given before the next frame.
    engine::Sprites::WaitForBackgroundWork();
    const int before = engine::Sprites::ReadsFromFiles();
    // Asked for inside a frame, as a button's click is.
    if (!left) engine::MainThreadQueue::Post([scene] { GameShell::LeaveFor(scene, false); });
    left = true;
    test.Step();
    const int reads = engine::Sprites::ReadsFromFiles() - before;
    if (ActiveScene() == scene) {
      result.readsAsItOpens += reads;
      --openingFrames;
    } else {
      result.mostReadsInAFrame = std::max(result.mostReadsInAFrame, reads);
      ++result.framesUnderOverlay;
    }
  }
  return result;
}

// The game started as it starts, splash and all, in `leaving.from` with its art loaded.
void StartIn(testing_support::TestRuntime& test, const Leaving& leaving) {
  main_tests::OpenSceneAsTheGameDoes(test, kSplashSceneName, 1600, 900, 0.0f);
  // The workers finish before each frame, as on a machine fast enough for the splash: what it
  // reads ahead is all in memory by the lobby, however loaded this one is.
  while (ActiveScene() != kMainSceneName && engine::Time::frameCount() < 1200) {
    engine::Sprites::WaitForBackgroundWork();
    test.Step();
  }
  test.StepSeconds(1.0f);
  // Not the first clock face, which some scenes show whatever the child picked.
  GameUserManager::Player().clockUI = 3;
  engine::Prefs::SetInt(std::string(MainControl::kMatchDirectionKey), leaving.matchDirection);
  if (leaving.from != std::string(kMainSceneName)) {
    LeaveFor(test, leaving.from);
    test.StepSeconds(2.0f);
  }
  ASSERT_EQ(ActiveScene(), leaving.from);
}

class SceneArtTest : public ::testing::TestWithParam<Leaving> {};

TEST_P(SceneArtTest, TheArtIsReadUnderTheOverlayAFewPicturesAFrameAndTheBuildReadsNone) {
  testing_support::TestRuntime test;
  StartIn(test, GetParam());
  // The lobby's art is the splash's to read; every other scene lists its own.
  if (GetParam().to != std::string(kMainSceneName)) {
    ASSERT_FALSE(SceneArt::Of(GetParam().to).empty()) << "no art list";
  }

  Preparation first = LeaveFor(test, GetParam().to);
  ASSERT_EQ(ActiveScene(), GetParam().to);
  EXPECT_EQ(first.readsAsItOpens, 0) << "pictures missing from the scene's art list";
  EXPECT_LE(first.mostReadsInAFrame, ScenePreparation::kMostReadsPerFrame);
}

// The pictures a scene let go of as it was left are made again under the overlay, a few a frame,
// when it is visited again soon after, not in its first frame.
TEST_P(SceneArtTest, ASecondVisitSoonAfterMakesItsPicturesAgainUnderTheOverlay) {
  testing_support::TestRuntime test;
  StartIn(test, GetParam());
  LeaveFor(test, GetParam().to);
  test.StepSeconds(2.0f);
  LeaveFor(test, GetParam().from);
  test.StepSeconds(2.0f);

  Preparation again = LeaveFor(test, GetParam().to);
  EXPECT_EQ(again.readsAsItOpens, 0);
  EXPECT_LE(again.mostReadsInAFrame, ScenePreparation::kMostReadsPerFrame);
}

TEST_P(SceneArtTest, EveryListedPictureIsOneTheSceneLoadsAsItOpens) {
  testing_support::TestRuntime test;
  StartIn(test, GetParam());
  // Loaded the plain way, nothing read ahead.
  engine::SceneManager::LoadScene(GetParam().to);
  test.Step(2);
  for (const std::string& path : SceneArt::Of(GetParam().to)) {
    const int before = engine::Sprites::ReadsFromFiles();
    engine::Sprites::Load(path);
    EXPECT_EQ(engine::Sprites::ReadsFromFiles(), before) << path << " is read for nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayUnderTheOverlay, SceneArtTest,
    ::testing::Values(Leaving{"MainScene", "SetTheTime"}, Leaving{"MainScene", "TellTheTime"},
                      Leaving{"MainScene", "ExploreTheClock"}, Leaving{"MainScene", "TakeTheQuiz"},
                      Leaving{"MainScene", "StopTheClock"},
                      Leaving{"MainScene", "DigitalToAnalog", 0},
                      Leaving{"MainScene", "DigitalToAnalog", 1},
                      Leaving{"MainScene", "LearnTheTime"}, Leaving{"MainScene", "TimePuzzleMain"},
                      Leaving{"MainScene", "City"}, Leaving{"MainScene", "SettingScene"},
                      Leaving{"SetTheTime", "MainScene"}, Leaving{"City", "MainScene"}),
    [](const ::testing::TestParamInfo<Leaving>& info) {
      return std::string(info.param.from) + "To" + info.param.to +
             (info.param.to == std::string("DigitalToAnalog")
                  ? std::to_string(info.param.matchDirection)
                  : "");
    });

}  // namespace
