#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/backends/headless/headless_backend.h"
#include "games/clock/clock_mode.h"
#include "support/pointer_script.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace testing_support {

// One run of the app from the app root into a game scene, driven as a child would.
class GameSession {
 public:
  GameSession(ClockMode mode, std::int32_t level = 0, const char* language = "en",
              std::uint32_t seed = 1234, engine::HeadlessOptions screen = {});

  // As the lobby opens a game: the child badge slides away first.
  void Open(const std::string& scene);
  template <class Control>
  Control* ControlOf() const {
    return engine::GameObject::Find("Canvas")->GetComponent<Control>();
  }

  engine::Vec2 ScreenOf(engine::Vec3 world) const;
  engine::Vec2 ScreenOf(const engine::GameObject& uiObject) const;
  void Tap(const char* path);
  // Screen pixels per world unit.
  float PixelsPerWorldUnit() const;

  TestRuntime test;
  engine::HeadlessBackend* backend = nullptr;
  PointerScript pointer;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

}  // namespace testing_support
