#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "main/game_host.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

using engine::Prefs;

// Keeps a value only as the game quits, as the reward countdown does.
class RemembersOnQuit : public engine::Component {
 public:
  void OnApplicationQuit() override { Prefs::SetInt("quit", 1); }
};

class ClosingTheWindowTest : public ::testing::Test {
 protected:
  ~ClosingTheWindowTest() override { engine::ProcessState::ResetAll(); }

  testing_support::TempFolder data;
};

TEST_F(ClosingTheWindowTest, TheGameEndsAtOnceWithItsQuitHandlersChangesWrittenWhole) {
  EXPECT_EXIT(
      {
        engine::RuntimeOptions options;
        options.clock = std::make_shared<engine::ManualClock>();
        // Never taken apart: the process ends inside EndClosedGame.
        auto* runtime = new engine::Runtime(options);
        engine::DataFolder::Set(data.path());
        engine::GameObject::Create("Root")->AddComponent<RemembersOnQuit>();
        Prefs::SetInt("played", 2);
        runtime->Step(1.0f / 60.0f);
        EndClosedGame(*runtime, 7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(testing_support::ReadFile(data.path() / "prefs.json"), R"({"played":2,"quit":1})");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "no pending file is left beside it";
}

}  // namespace
