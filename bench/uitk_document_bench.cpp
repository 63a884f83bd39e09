#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/uitk/button.h"
#include "engine/uitk/flex_layout.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/style_resolver.h"
#include "engine/uitk/style_sheet.h"
#include "support/test_runtime.h"

namespace {

using engine::uitk::Element;
using engine::uitk::Label;

constexpr const char* kSheet = R"(
#page { padding: 24px; background-color: #fff6e8; }
.card { background-color: #ffffff; border-radius: 18px; padding: 12px 16px; margin-bottom: 10px; }
.row { flex-direction: row; align-items: center; padding: 6px 0; }
.text { flex-grow: 1; flex-shrink: 1; font-size: 17px; color: #3b2a5a; }
.toggle { width: 64px; height: 30px; border-radius: 15px; background-color: #7a55c7; color: #ffffff; font-size: 14px; }
.chips { flex-direction: row; flex-wrap: wrap; }
.chip { padding: 4px 10px; margin: 0 6px 6px 0; background-color: #efe8fb; font-size: 14px; }
)";

// About the parent area's size: 20 cards of 3 rows (label and button) and 4 chips: 303 elements.
Label* BuildPage(Element& root, const std::string& salt = "") {
  Element* page = root.Add<engine::uitk::ScrollView>("page");
  page->inlineStyle().flexGrow = 1;
  Element& content = static_cast<engine::uitk::ScrollView*>(page)->content();
  Label* first = nullptr;
  for (int c = 0; c < 20; ++c) {
    Element* card = content.Add<Element>();
    card->AddClass("card");
    for (int r = 0; r < 3; ++r) {
      Element* row = card->Add<Element>();
      row->AddClass("row");
      Label* text = row->Add<Label>("Option " + std::to_string(c) + "." + std::to_string(r) + salt);
      text->AddClass("text");
      if (!first) first = text;
      row->Add<engine::uitk::Button>("On")->AddClass("toggle");
    }
    Element* chips = card->Add<Element>();
    chips->AddClass("chips");
    for (int i = 0; i < 4; ++i) chips->Add<Label>("Chip")->AddClass("chip");
  }
  return first;
}

engine::uitk::Theme Theme() {
  engine::uitk::Theme theme;
  theme.Add(engine::uitk::StyleSheet::Parse(kSheet));
  return theme;
}

int Count(Element& root) {
  int n = 0;
  root.Visit([&](Element&) { ++n; });
  return n;
}

// Style and layout from nothing: a new tree each time, its texts measured afresh.
void BM_UitkFullLayout(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::uitk::Theme theme = Theme();
  int elements = 0;
  std::unique_ptr<Element> root;
  for (auto _ : state) {
    state.PauseTiming();
    root = std::make_unique<Element>("root");
    BuildPage(*root);
    state.ResumeTiming();
    engine::uitk::StyleResolver::Resolve(*root, theme);
    engine::uitk::FlexLayout::Layout(*root, {1600, 900});
  }
  elements = Count(*root);
  state.counters["elements"] = elements;
}
BENCHMARK(BM_UitkFullLayout)->Unit(benchmark::kMicrosecond);

// The same with texts never measured before, so no text size comes from the shared cache.
void BM_UitkFullLayoutNewTexts(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::uitk::Theme theme = Theme();
  std::unique_ptr<Element> root;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    root = std::make_unique<Element>("root");
    BuildPage(*root, " #" + std::to_string(round++));
    state.ResumeTiming();
    engine::uitk::StyleResolver::Resolve(*root, theme);
    engine::uitk::FlexLayout::Layout(*root, {1600, 900});
  }
}
BENCHMARK(BM_UitkFullLayoutNewTexts)->Unit(benchmark::kMicrosecond);

// One label's text changes; only its path is laid out again.
void BM_UitkLayoutAfterTextChange(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::uitk::Theme theme = Theme();
  Element root("root");
  Label* label = BuildPage(root);
  engine::uitk::StyleResolver::Resolve(root, theme);
  engine::uitk::FlexLayout::Layout(root, {1600, 900});
  int i = 0;
  for (auto _ : state) {
    label->SetText((i++ % 2) ? "Option changed" : "Option 0.0");
    engine::uitk::StyleResolver::Resolve(root, theme);
    engine::uitk::FlexLayout::Layout(root, {1600, 900});
  }
}
BENCHMARK(BM_UitkLayoutAfterTextChange)->Unit(benchmark::kMicrosecond);

// A whole frame at 1600×900 with the document changing a text every frame, drawn each time.
void BM_UitkDrawnFrame(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend::Install(test.runtime(), {1600, 900, true});
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<engine::uitk::Panel>();
  panel->SetTheme(Theme());
  Label* label = BuildPage(panel->root());
  test.Step(2);
  int i = 0;
  for (auto _ : state) {
    label->SetText((i++ % 2) ? "Option changed" : "Option 0.0");
    test.Step();
  }
}
BENCHMARK(BM_UitkDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
