#include "support/test_runtime.h"

#include <cmath>

#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/render/sprites.h"
#include "engine/platform/data_folder.h"
#include "main/layer_links.h"
#include "engine/platform/prefs_saver.h"

namespace testing_support {

TestRuntime::TestRuntime(std::uint32_t seed) : TestRuntime(seed, {}) {}

TestRuntime::TestRuntime(std::uint32_t seed, std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)), clock_(std::make_shared<engine::ManualClock>()) {
  if (dataFolder_.empty()) dataFolder_ = ownFolder_.emplace().path();
  engine::RuntimeOptions options;
  options.clock = clock_;
  options.randomSeed = seed;
  runtime_ = std::make_unique<engine::Runtime>(options);
  engine::PrefsSaver::Install(*runtime_);
  // After the runtime's reset, so that nothing a test does reaches the real data folder.
  engine::DataFolder::Set(dataFolder_);
  // The hooks between the layers are process state too: every test gets them as the game does.
  ConnectLayers();
}

TestRuntime::~TestRuntime() {
  runtime_.reset();
  // Nothing a test set (its data folder, fakes, choices) reaches the next one.
  engine::ProcessState::ResetAll();
}

void TestRuntime::Step(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(frameSeconds);
    runtime_->Step(frameSeconds);
  }
}

void TestRuntime::StepSeconds(float seconds, float frameSeconds) {
  Step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)), frameSeconds);
}

bool TestRuntime::StepUntilScene(std::string_view scene, float mostSeconds) {
  auto active = [&] { return engine::SceneManager::GetActiveScene().name() == scene; };
  for (float waited = 0.0f; !active() && waited < mostSeconds; waited += 1.0f / 60.0f) {
    engine::Sprites::WaitForBackgroundWork();
    Step();
  }
  return active();
}

}  // namespace testing_support
