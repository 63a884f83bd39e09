#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "parent_area/fake_parent_settings_view.h"
#include "parent_area/fake_profile_store.h"
#include "parent_area/membership_parent_settings.h"
#include "parent_area/valid_bindings.h"
#include "support/test_runtime.h"

namespace {

using parent_area_tests::FakeParentSettingsView;
using parent_area_tests::FakeProfileStore;

// A signed-in parent with the most children a list may hold, the area open on Settings with
// the list loaded, behind a view that only records.
struct OpenArea {
  testing_support::TestRuntime runtime;
  std::shared_ptr<FakeProfileStore> store = std::make_shared<FakeProfileStore>();
  MembershipParentSettings* area = nullptr;
  FakeParentSettingsView* view = nullptr;

  OpenArea() {
    for (int i = 0; i < 20; ++i) {
      char hex[33];
      std::snprintf(hex, sizeof hex, "%032x", 0x1000 + i);
      store->list.profiles.push_back({"profile_" + std::string(hex),
                                      "Child n\xC3\xBAmero " + std::to_string(i), 4 + i % 6, i % 5,
                                      true});
    }
    auto bindings = parent_area_tests::ValidBindings();
    bindings->ProfileStore = store;
    bindings->IsSignedIn = [] { return true; };
    bindings->ParentAccountId = [] { return std::optional<std::string>("parent-1"); };
    bindings->ParentEmail = [] { return std::optional<std::string>("parent@mail.example"); };
    bindings->ParentSessionRevision = [] { return std::int64_t{1}; };
    bindings->EmailVerification = [] { return MembershipEmailVerification::Confirmed; };
    bindings->Languages = {"English", "Français", "Deutsch", "Español",
                           "日本語",  "简体中文", "繁體中文"};
    for (int i = 0; i < 2; ++i) {
      auto choice = std::make_shared<MembershipParentChoice>();
      choice->Options = {"1", "2", "3", "4", "5"};
      choice->Selected = [] { return 2; };
      choice->Select = [](int) {};
      bindings->Choices.push_back(choice);
    }
    auto* root = engine::GameObject::Create("ZovParentSettings");
    area =
        MembershipParentSettings::Create(root, bindings, [this](engine::GameObject& parent, auto) {
          view = engine::GameObject::Create("PellmoorParentSettings", &parent)
                     ->AddComponent<FakeParentSettingsView>();
          return view;
        });
    (void)area->OpenFromParentAreaAsync({});
    runtime.Step(3);
  }
};

// A page change: the action looked up in the table, a snapshot built and presented.
void BM_ParentAreaActionHandled(benchmark::State& state) {
  OpenArea open;
  bool profiles = false;
  for (auto _ : state) {
    open.view->Tap(profiles ? "profiles" : "settings");
    profiles = !profiles;
  }
  if (!open.view->snapshot || open.view->snapshot->Profiles.size() != 20)
    state.SkipWithError("the children were not loaded");
}
BENCHMARK(BM_ParentAreaActionHandled)->Unit(benchmark::kMicrosecond);

// A re-render: a fresh snapshot of twenty children handed to the view.
void BM_ParentAreaSnapshotBuilt(benchmark::State& state) {
  OpenArea open;
  for (auto _ : state) open.area->RefreshOptions();
  if (!open.view->snapshot || open.view->snapshot->Profiles.size() != 20)
    state.SkipWithError("the children were not loaded");
}
BENCHMARK(BM_ParentAreaSnapshotBuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
