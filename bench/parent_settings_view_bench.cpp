#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/uitk/panel.h"
#include "parent_area/membership_parent_settings_view.h"
#include "parent_area/zov_parent_options.h"
#include "support/test_runtime.h"

namespace {

// The game's bindings as the parent area sees them: two option rows and seven languages.
std::shared_ptr<MembershipParentSettingsBindings> Bindings(ZovParentOptions& options) {
  auto b = std::make_shared<MembershipParentSettingsBindings>();
  b->AppId = "horlune";
  b->AppName = "Horlune";
  b->MusicEnabled = [] { return true; };
  b->Choices = {options.difficulty(), options.clockMode()};
  b->Languages = ZovParentOptions::Languages();
  return b;
}

// A signed-in parent with twenty children, the last one playing.
MembershipParentSettingsSnapshot TwentyChildren() {
  MembershipParentSettingsSnapshot s;
  s.SignedIn = s.ProfilesLoaded = s.SoundEnabled = s.MusicEnabled = true;
  s.Choices = {1, 2};
  s.Language = "English";
  for (int i = 0; i < 20; ++i) {
    char hex[33];
    std::snprintf(hex, sizeof hex, "%032x", i + 1);
    s.Profiles.push_back({.id = std::string("profile_") + hex,
                          .name = "Child " + std::to_string(i + 1),
                          .age = 4 + i % 10,
                          .avatar = i % 5,
                          .hasAge = true});
  }
  s.Selected = s.Profiles.back();
  return s;
}

struct Area {
  explicit Area(bool drawn) {
    engine::HeadlessBackend::Install(test.runtime(), {1600, 900, drawn});
    view = MembershipParentSettingsView::Create(*engine::GameObject::Create("Area"),
                                                Bindings(options));
    view->ActionRequested = [](const std::string&, const std::string&) {};
  }
  testing_support::TestRuntime test;
  ZovParentOptions options;
  MembershipParentSettingsView* view = nullptr;
};

// The whole page built again from a snapshot, styled and laid out, as every re-render does.
void RenderAndLayout(benchmark::State& state, ParentSettingsPage page) {
  Area area(false);
  auto snapshot = TwentyChildren();
  area.view->Present(snapshot, page);
  area.test.Step(2);
  for (auto _ : state) {
    area.view->UpdateSnapshot(snapshot);
    area.view->panel()->Refresh();
  }
  int elements = 0;
  area.view->panel()->root().Visit([&](engine::uitk::Element&) { ++elements; });
  state.counters["elements"] = elements;
}

void BM_ParentSettingsPageRenderAndLayout(benchmark::State& state) {
  RenderAndLayout(state, ParentSettingsPage::Settings);
}
BENCHMARK(BM_ParentSettingsPageRenderAndLayout)->Unit(benchmark::kMicrosecond);

void BM_ParentProfilesPageRenderAndLayout(benchmark::State& state) {
  RenderAndLayout(state, ParentSettingsPage::Profiles);
}
BENCHMARK(BM_ParentProfilesPageRenderAndLayout)->Unit(benchmark::kMicrosecond);

// A frame of the open Settings page that draws: its message line changes each frame.
void BM_ParentSettingsDrawnFrame(benchmark::State& state) {
  Area area(true);
  area.view->Present(TwentyChildren(), ParentSettingsPage::Settings);
  area.test.Step(2);
  int i = 0;
  for (auto _ : state) {
    area.view->SetMessage((i++ % 2) ? "We couldn’t load your child profiles. You can still use "
                                      "settings and try loading profiles again."
                                    : "");
    area.test.Step();
  }
}
BENCHMARK(BM_ParentSettingsDrawnFrame)->Unit(benchmark::kMillisecond);

// A frame of the open Settings page where nothing changed and nothing is drawn: the view's and
// the panel's own work of a frame.
void BM_ParentSettingsUndrawnFrame(benchmark::State& state) {
  Area area(false);
  area.view->Present(TwentyChildren(), ParentSettingsPage::Settings);
  area.test.Step(3);
  for (auto _ : state) area.test.Step();
}
BENCHMARK(BM_ParentSettingsUndrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
