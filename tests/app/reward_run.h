#pragma once

#include <filesystem>
#include <string>

#include "services/player/player_profile.h"
#include "engine/core/math.h"
#include "support/pointer_script.h"
#include "support/recording_notifications.h"
#include "support/test_runtime.h"

namespace engine {
class GameObject;
class HeadlessBackend;
}  // namespace engine

class CentralControl;
class RewardControl;

namespace reward_testing {

// One run of the app for the reward tests: a headless 1920x1080 screen, the app root made as the
// splash makes it, a stand-in scene with a "Main Camera", recorded reminders.
class RewardRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  RewardRun();
  ~RewardRun();

  // Makes the app root (its wake-up step runs) in the stand-in scene, and runs a frame.
  void Boot();
  CentralControl& root() const;
  RewardControl& meter() const;
  PlayerProfile& child() const;
  // The selected child as "Player/PlayerProfile.json" holds it now.
  PlayerProfile SavedChild() const;
  // The first descendant of the app root with this name, hidden ones included.
  engine::GameObject& Part(const std::string& path) const;
  void Tap(const engine::GameObject& object);
  // Steps frames until `done` or `seconds` have passed; false when it never came true.
  template <class Predicate>
  bool StepUntil(Predicate done, float seconds) {
    for (float waited = 0.0f; waited < seconds; waited += kFrame) {
      if (done()) return true;
      test.Step();
    }
    return done();
  }
  // Replaces the profile folder by a plain file, so every later profile save fails.
  void BreakProfileFolder() const;

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer{test};
  std::shared_ptr<testing_support::RecordingNotifications> reminders =
      std::make_shared<testing_support::RecordingNotifications>();
  engine::HeadlessBackend* backend = nullptr;
};

}  // namespace reward_testing
