#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "support/temp_folder.h"

namespace testing_support {

// A headless runtime for tests: manual clock, fixed seed, a fresh data folder, 60 Hz frames,
// preferences saved at the end of each frame as in the game.
class TestRuntime {
 public:
  explicit TestRuntime(std::uint32_t seed = 1234);
  // Over a data folder that outlives the runtime: one device started again, or one of two.
  TestRuntime(std::uint32_t seed, std::filesystem::path dataFolder);
  ~TestRuntime();

  engine::Runtime& runtime() { return *runtime_; }
  engine::ManualClock& clock() { return *clock_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Advances the clock by one frame's time and runs the frame.
  void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f);
  void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
  // Frames until `scene` is the active one, at most `mostSeconds` of them; whether it is. A scene
  // left for under the loading overlay opens once its pictures are read; the picture workers are
  // waited for before each frame, so the count does not hang on their speed.
  bool StepUntilScene(std::string_view scene, float mostSeconds = 4.0f);

 private:
  std::optional<TempFolder> ownFolder_;
  std::filesystem::path dataFolder_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
