#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/root/central_control_object.h"
#include "app/root/parent_area_hooks.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "main/scene_registry.h"
#include "membership/runtime_fixture.h"
#include "parent_area/membership_parent_settings_view.h"
#include "parent_area/zov_parent_settings.h"
#include "services/player/game_user_manager.h"
#include "support/step_until.h"

namespace parent_area_tests {

// The game's app root and lobby on the headless backend, with the membership runtime configured
// in front of the fake backend (or not) and the parent area's binding installed as at start.
class ZovBindingTest : public membership_tests::RuntimeFixture {
 protected:
  void Start(bool configured = true) {
    engine::HeadlessBackend::Install(test().runtime(), {1600, 900});
    test().runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    if (configured) Configure();
    ZovParentSettings::Install();
    test().runtime().LoadSceneNow("Boot");
    test().runtime().LoadSceneNow("MainScene");
    loads = 0;
    loadedScenes =
        engine::SceneManager::sceneLoaded().ConnectScoped([this](engine::Scene&) { ++loads; });
    test().Step(2);
  }

  ZovParentSettings& Binding() { return *ZovParentSettings::Instance(); }
  MembershipParentSettingsView& View() {
    return *static_cast<MembershipParentSettingsView*>(Binding().area()->View());
  }
  bool Until(const std::function<bool()>& done) { return testing_support::StepUntil(test(), done); }
  bool OpenSettings() {
    if (!ZovParentSettings::OpenAlreadyGated()) return false;
    return Until([this] { return Binding().area()->IsOpen(); });
  }
  void Send(const std::string& action, const std::string& argument = "") {
    View().ActionRequested(action, argument);
    test().Step();
  }

  int loads = 0;
  engine::Connection loadedScenes;
};

}  // namespace parent_area_tests
