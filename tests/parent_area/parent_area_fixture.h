#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/task_completion_source.h"
#include "engine/core/game_object.h"
#include "fake_parent_settings_view.h"
#include "fake_profile_store.h"
#include "parent_area/membership_parent_settings.h"
#include "support/test_runtime.h"
#include "valid_bindings.h"

namespace parent_area_tests {

inline ParentChildProfile Child(int n, std::string name = "") {
  char hex[33];
  std::snprintf(hex, sizeof hex, "%032x", n);
  return {"profile_" + std::string(hex), name.empty() ? "Child " + std::to_string(n) : name, 0,
          n % 5, false};
}

// A parent area over a fake view, a fake child store, a fake account and a fake gate, on a
// headless runtime with an injected clock.
class ParentAreaTest : public testing::Test {
 protected:
  struct Account {
    bool signedIn = false;
    std::string id;
    std::string email;
    std::int64_t revision = 1;
    MembershipEmailVerification verification = MembershipEmailVerification::Unverified;
  };

  std::shared_ptr<FakeProfileStore> store = std::make_shared<FakeProfileStore>();
  std::shared_ptr<MembershipParentSettingsBindings> bindings = ValidBindings();
  Account account;
  MembershipParentSettings* area = nullptr;
  FakeParentSettingsView* view = nullptr;

  // What the app was told and asked.
  std::vector<bool> visibility;
  std::vector<std::optional<ParentChildProfile>> selections;
  std::vector<std::string> opened;
  int signInScreens = 0;
  int gateCalls = 0;
  // While set, the gate waits for the test's answer; otherwise it answers gateAnswer at once.
  std::optional<engine::TaskCompletionSource<bool>> heldGate;
  bool holdGate = false;
  bool gateAnswer = true;
  // Last, so the scene (and the area's end) goes before what the app's notices write into.
  testing_support::TestRuntime runtime;

  void SetUp() override {
    auto& b = *bindings;
    b.ProfileStore = store;
    b.IsSignedIn = [this] { return account.signedIn; };
    b.ParentAccountId = [this] {
      return account.signedIn ? std::optional<std::string>(account.id) : std::nullopt;
    };
    b.ParentEmail = [this] {
      return account.signedIn ? std::optional<std::string>(account.email) : std::nullopt;
    };
    b.ParentSessionRevision = [this] { return account.revision; };
    b.EmailVerification = [this] { return account.verification; };
    b.ParentAreaVisibilityChanged = [this](bool visible) { visibility.push_back(visible); };
    b.ChildSelected = [this](std::optional<ParentChildProfile> child) {
      selections.push_back(child);
    };
    b.OpenExternal = [this](const std::string& link) { opened.push_back(link); };
    b.ShowSignIn = [this] { ++signInScreens; };
    b.ConfirmParentAsync = [this](engine::CancellationToken) {
      ++gateCalls;
      if (!holdGate) return engine::FromResult(gateAnswer);
      heldGate.emplace();
      return heldGate->GetTask();
    };
    b.RefreshEmailVerificationAsync = [](engine::CancellationToken) {
      return engine::CompletedTask();
    };
    b.SignOutAsync = [this](engine::CancellationToken) {
      SignOut();
      return engine::CompletedTask();
    };
    b.DeleteParentAccountAsync = [this](engine::CancellationToken) {
      SignOut();
      return engine::CompletedTask();
    };
    b.SendPasswordResetAsync = [](std::string, engine::CancellationToken) {
      return engine::CompletedTask();
    };
    b.ResendVerificationAsync = [](engine::CancellationToken) {
      return engine::FromResult(MembershipEmailResendResult{"requested", 60});
    };
  }

  void Build() {
    auto* root = engine::GameObject::Create("ZovParentSettings");
    area =
        MembershipParentSettings::Create(root, bindings, [this](engine::GameObject& parent, auto) {
          auto* object = engine::GameObject::Create("PellmoorParentSettings", &parent);
          view = object->AddComponent<FakeParentSettingsView>();
          return view;
        });
  }

  // The area ends with its object and a new one is made: the game started again.
  void Rebuild() {
    engine::GameObject::Destroy(area->gameObject().parent());
    Frames(1);
    area = nullptr;
    view = nullptr;
    Build();
  }

  void SignIn(std::string id = "parent-1", std::vector<ParentChildProfile> children = {}) {
    account.signedIn = true;
    account.id = std::move(id);
    account.email = "parent@mail.example";
    ++account.revision;
    store->list.profiles = std::move(children);
  }
  void SignOut() {
    account.signedIn = false;
    account.id.clear();
    ++account.revision;
  }

  void Frames(int count = 1) { runtime.Step(count); }

  // Opens the area on Settings the way the game's own gate does, and lets the quiet refresh run.
  void OpenSettings() {
    auto task = area->OpenFromParentAreaAsync({});
    Frames(3);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }
};

}  // namespace parent_area_tests
