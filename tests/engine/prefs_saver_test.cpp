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
#include "engine/platform/prefs_saver.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using testing_support::ReadFile;

class RemembersOnDestroy : public engine::Component {
 public:
  void OnDestroy() override { Prefs::SetInt("destroyed", 1); }
};

class RemembersOnAwake : public engine::Component {
 public:
  void Awake() override { Prefs::SetInt("loaded", 2); }
};

// A bare runtime, so that only what the test installs runs.
class PrefsSaverTest : public ::testing::Test {
 protected:
  PrefsSaverTest() : runtime(Options()) { engine::DataFolder::Set(data.path()); }
  ~PrefsSaverTest() override { engine::ProcessState::ResetAll(); }

  static engine::RuntimeOptions Options() {
    engine::RuntimeOptions options;
    options.clock = std::make_shared<engine::ManualClock>();
    return options;
  }
  std::filesystem::path File() const { return data.path() / "prefs.json"; }

  testing_support::TempFolder data;
  engine::Runtime runtime;
};

TEST_F(PrefsSaverTest, TheCoreLoopAloneNeverWritesThePreferences) {
  Prefs::SetInt("a", 1);
  runtime.Step(1.0f / 60.0f);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PrefsSaverTest, ChangesAreWrittenAtTheEndOfTheirFrameAfterDestroysAndLoads) {
  engine::PrefsSaver::Install(runtime);
  engine::SceneManager::Register(
      "Next", [] { GameObject::Create("Loaded")->AddComponent<RemembersOnAwake>(); });
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<RemembersOnDestroy>();
  runtime.Step(1.0f / 60.0f);
  EXPECT_FALSE(std::filesystem::exists(File()));  // nothing changed yet

  Prefs::SetInt("a", 1);
  GameObject::Destroy(doomed);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
  runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(ReadFile(File()), R"({"a":1,"destroyed":1,"loaded":2})");

  // A frame without changes leaves the file alone.
  std::filesystem::remove(File());
  runtime.Step(1.0f / 60.0f);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PrefsSaverTest, TheFrameOfACloseLeavesItsChangesToTheWriteBeforeQuitting) {
  engine::PrefsSaver::Install(runtime);
  Prefs::SetInt("a", 1);
  runtime.RequestQuit();
  runtime.Step(1.0f / 60.0f);
  EXPECT_FALSE(std::filesystem::exists(File()));
  Prefs::SaveBeforeQuit();
  EXPECT_EQ(ReadFile(File()), R"({"a":1})");
}

}  // namespace
