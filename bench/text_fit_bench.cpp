#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layouter.h"
#include "engine/render/text_raster.h"
#include "support/test_runtime.h"

namespace {

constexpr const char* kTitle = "Set the time: a quarter past seven";

// A card title fitted into its box: the layouter tries every size from the largest down, here
// `tries` of them.
engine::TextLayoutSettings CardTitle(const engine::Font& font, int tries) {
  engine::TextLayoutSettings settings;
  settings.font = &font;
  settings.size = {300, 80};
  settings.bestFit = true;
  settings.minSize = 10;
  settings.maxSize = 200;
  int fitting = engine::TextLayouter::Layout(engine::RichText::Parse(kTitle), settings).fontSize;
  settings.maxSize = fitting + tries - 1;
  return settings;
}

void BM_FitText(benchmark::State& state) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get("DejaVu Sans");
  auto spans = engine::RichText::Parse(kTitle);
  engine::TextLayoutSettings settings = CardTitle(*font, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::TextLayouter::Layout(spans, settings));
}
BENCHMARK(BM_FitText)->Arg(8)->Arg(16)->Arg(17)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_FitAndRenderText(benchmark::State& state) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get("DejaVu Sans");
  auto spans = engine::RichText::Parse(kTitle);
  engine::TextLayoutSettings settings = CardTitle(*font, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::TextLayout layout = engine::TextLayouter::Layout(spans, settings);
    benchmark::DoNotOptimize(engine::TextRaster::Render(layout, *font, false));
  }
}
BENCHMARK(BM_FitAndRenderText)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

constexpr const char* kWideTitle = "時計の針を七時十五分に合わせてみよう";

engine::TextLayoutSettings WideCardTitleBox(const engine::Font& font) {
  engine::TextLayoutSettings settings;
  settings.font = &font;
  settings.size = {300, 80};
  settings.wideBreaks = engine::WideBreaks::Yes;
  settings.bestFit = true;
  settings.minSize = 10;
  settings.maxSize = 200;
  return settings;
}

// The box with the largest size `tries` sizes above the one that fits.
engine::TextLayoutSettings WideCardTitle(const engine::Font& font, int tries) {
  engine::TextLayoutSettings settings = WideCardTitleBox(font);
  auto spans = engine::RichText::Parse(kWideTitle);
  settings.maxSize = engine::TextLayouter::Layout(spans, settings).fontSize + tries - 1;
  return settings;
}

// A Japanese card title in the CJK font fitted again and again through `tries` sizes.
void BM_FitWideText(benchmark::State& state) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get("Noto Sans CJK JP");
  auto spans = engine::RichText::Parse(kWideTitle);
  engine::TextLayoutSettings settings = WideCardTitle(*font, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::TextLayouter::Layout(spans, settings));
}
BENCHMARK(BM_FitWideText)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same title fitted and drawn as a scene's first frame does: in a runtime of its own, whose
// CJK font opens for it.
void BM_FirstFitOfWideText(benchmark::State& state) {
  int maxSize = 0;
  {
    testing_support::TestRuntime sizing;
    std::shared_ptr<engine::Font> font = engine::Fonts::Get("Noto Sans CJK JP");
    maxSize = WideCardTitle(*font, static_cast<int>(state.range(0))).maxSize;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto test = std::make_unique<testing_support::TestRuntime>();
    state.ResumeTiming();
    std::shared_ptr<engine::Font> font = engine::Fonts::Get("Noto Sans CJK JP");
    engine::TextLayoutSettings settings = WideCardTitleBox(*font);
    settings.maxSize = maxSize;
    engine::TextLayout layout =
        engine::TextLayouter::Layout(engine::RichText::Parse(kWideTitle), settings);
    benchmark::DoNotOptimize(engine::TextRaster::Render(layout, *font, false));
    state.PauseTiming();
    test.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFitOfWideText)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// A child's name shrunk into a badge, plain or with an emoji from the colour emoji face.
void BM_FitAndRenderName(benchmark::State& state) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get("Andika");
  const char* name = state.range(0) == 0 ? "Mia Sophie" : "Mia 🦄🌸";
  engine::TextLayoutSettings settings;
  settings.font = font.get();
  settings.size = {150, 40};
  settings.bestFit = true;
  settings.minSize = 10;
  settings.maxSize = 40;
  settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  std::vector<engine::StyledSpan> spans{{name, {}, {}}};
  for (auto _ : state) {
    engine::TextLayout layout = engine::TextLayouter::Layout(spans, settings);
    benchmark::DoNotOptimize(engine::TextRaster::Render(layout, *font, false));
  }
}
BENCHMARK(BM_FitAndRenderName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A countdown set anew every second at one size, between other texts at four sizes.
void BM_CountdownAmongOtherSizes(benchmark::State& state) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get("DejaVu Sans");
  engine::TextLayoutSettings settings;
  settings.font = font.get();
  settings.size = {200, 60};
  int second = 0;
  for (auto _ : state) {
    for (int size : {18, 24, 32, 40, 28}) {
      settings.fontSize = size;
      auto spans = engine::RichText::Parse("0:" + std::to_string(10 + second++ % 50));
      engine::TextLayout layout = engine::TextLayouter::Layout(spans, settings);
      benchmark::DoNotOptimize(engine::TextRaster::Render(layout, *font, false));
    }
  }
}
BENCHMARK(BM_CountdownAmongOtherSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
