#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/render/canvas.h"
#include "engine/render/fonts.h"
#include "engine/render/rich_text.h"
#include "engine/render/text.h"
#include "engine/render/text_layouter.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::Color;
using engine::Fonts;
using engine::StyledSpan;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextLayouter;
using engine::TextLayoutSettings;

namespace {

// DejaVu Sans comes with the project's setup, so its metrics are the same on every build machine.
constexpr const char* kTestFamily = "DejaVu Sans";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : font_(Fonts::Get(kTestFamily)) {}

  TextLayoutSettings Settings(float width, float height, int size = 20) const {
    TextLayoutSettings settings;
    settings.font = font_.get();
    settings.fontSize = size;
    settings.size = {width, height};
    return settings;
  }

  TextLayout Layout(const std::string& text, const TextLayoutSettings& settings) const {
    return TextLayouter::Layout(engine::RichText::Parse(text), settings);
  }

  testing_support::TestRuntime test_;
  std::shared_ptr<engine::Font> font_;
};

TEST_F(TextLayoutTest, WrapsOnlyBetweenWords) {
  const std::string text =
      "Quarter past seven o'clock antidisestablishmentarianism is a rather long word";
  for (float width : {60.0f, 120.0f, 200.0f, 333.0f, 1000.0f}) {
    SCOPED_TRACE(width);
    TextLayout layout = Layout(text, Settings(width, 1000));
    std::vector<std::string> rejoined;
    for (const auto& line : layout.lines) {
      std::vector<std::string> words = Words(line.text);
      ASSERT_FALSE(words.empty());
      // A line holds whole words and is only too wide when it is a single word.
      if (words.size() > 1) {
        EXPECT_LE(line.width, width + 0.01f) << line.text;
      }
      rejoined.insert(rejoined.end(), words.begin(), words.end());
    }
    EXPECT_EQ(rejoined, Words(text));
    // Greedy: the next line's first word would not have fitted at the end of the line before.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
      std::string longer = layout.lines[i].text + " " + Words(layout.lines[i + 1].text).front();
      EXPECT_GT(font_->MeasureWidth(longer, 20), width) << longer;
    }
  }
}

TEST_F(TextLayoutTest, AWordWiderThanTheRectSticksOutAndDoesNotFit) {
  TextLayout layout = Layout("tick antidisestablishmentarianism tock", Settings(80, 500));
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[1].text, "antidisestablishmentarianism");
  EXPECT_GT(layout.lines[1].width, 80);
  EXPECT_FALSE(layout.fits);
}

TEST_F(TextLayoutTest, TinySpaceMarksAreTheOnlyBreaksInsideUnspacedText) {
  // Unspaced script with invisible break marks after some characters.
  const std::string mark = "<size=1> </size>";
  const std::string text = "ABCDEF" + mark + "GHIJ" + mark + "KLMNOP";
  float twoParts = static_cast<float>(font_->MeasureWidth("ABCDEF GHIJ", 20));
  TextLayout layout = Layout(text, Settings(twoParts, 500));
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].text, "ABCDEF GHIJ");
  EXPECT_EQ(layout.lines[1].text, "KLMNOP");

  // Without marks the same text is one word and never breaks.
  EXPECT_EQ(Layout("ABCDEFGHIJKLMNOP", Settings(10, 500)).lines.size(), 1u);
}

// Chinese and Japanese are written without spaces: with wide breaks a line may end after any of
// their characters, but never before a closing mark or after an opening bracket.
TEST_F(TextLayoutTest, WideBreaksLetUnspacedTextWrapBetweenItsCharacters) {
  std::shared_ptr<engine::Font> cjk = Fonts::Get("Noto Sans CJK JP");
  ASSERT_NE(cjk, nullptr);
  TextLayoutSettings settings = Settings(0, 1000);
  settings.font = cjk.get();
  settings.wideBreaks = engine::WideBreaks::Yes;
  struct Case {
    const char* text;
    const char* fitsOnFirstLine;  // the width is just enough for this
    std::vector<std::string> lines;
  } cases[] = {
      {"メールを確認してください", "メールを確認", {"メールを確認", "してください"}},
      {"確認しました。ありがとう", "確認しました", {"確認しまし", "た。ありがと", "う"}},
      {"「保護者」アカウント", "「保", {"「保", "護", "者」", "アカ", "ウン", "ト"}},
      {"JX-N01 · 接続を確認", "JX-N01 · 接続", {"JX-N01 · 接続", "を確認"}},
  };
  for (const Case& c : cases) {
    settings.size.x = static_cast<float>(cjk->MeasureWidth(c.fitsOnFirstLine, 20));
    TextLayout layout = TextLayouter::Layout(engine::RichText::Parse(c.text), settings);
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  settings.wideBreaks = engine::WideBreaks::No;
  settings.size.x = 10;
  EXPECT_EQ(TextLayouter::Layout(engine::RichText::Parse("メールを確認してください"), settings).lines.size(), 1u);
}

TEST_F(TextLayoutTest, ExplicitLineFeedsBreakAndKeepEmptyLines) {
  TextLayout layout = Layout("one\n\ntwo three", Settings(1000, 500));
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[0].text, "one");
  EXPECT_EQ(layout.lines[1].text, "");
  EXPECT_EQ(layout.lines[2].text, "two three");
  EXPECT_GT(layout.lines[2].y, layout.lines[1].y);
}

TEST_F(TextLayoutTest, SizeMarkupSetsItsRunAtItsOwnSize) {
  TextLayout layout = Layout("small <size=40>BIG</size> small", Settings(1000, 500, 20));
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].pixelSize, 20);
  EXPECT_EQ(pieces[1].text, "BIG");
  EXPECT_EQ(pieces[1].pixelSize, 40);
  EXPECT_EQ(pieces[2].pixelSize, 20);
  EXPECT_FLOAT_EQ(layout.lines[0].height, font_->LineHeight(40));
  // Sharing one baseline, the small runs sit lower than the top of the big one.
  EXPECT_GT(pieces[0].y, pieces[1].y);
  // The big run is measured at its own size when wrapping.
  float narrow = static_cast<float>(font_->MeasureWidth("small BIG", 20)) + 1;
  EXPECT_EQ(Layout("small <size=40>BIG</size>", Settings(narrow, 500, 20)).lines.size(), 2u);
}

TEST_F(TextLayoutTest, PixelScaleSetsGlyphsAtTheirScreenSize) {
  TextLayoutSettings settings = Settings(100, 100, 20);
  settings.pixelScale = 2.0f;
  TextLayout layout = Layout("tick <size=15>tock</size>", settings);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].pieces[0].pixelSize, 40);
  EXPECT_EQ(layout.lines[0].pieces[1].pixelSize, 30);
}

TEST_F(TextLayoutTest, BestFitChoosesTheLargestSizeThatFits) {
  const std::string text = "What time is it now? Half past three";
  for (float width : {90.0f, 150.0f, 400.0f}) {
    SCOPED_TRACE(width);
    TextLayoutSettings settings = Settings(width, 60);
    settings.bestFit = true;
    settings.minSize = 6;
    settings.maxSize = 60;
    TextLayout chosen = Layout(text, settings);
    ASSERT_TRUE(chosen.fits);
    ASSERT_GT(chosen.fontSize, settings.minSize);
    ASSERT_LE(chosen.fontSize, settings.maxSize);
    if (chosen.fontSize < settings.maxSize) {
      TextLayoutSettings bigger = Settings(width, 60, chosen.fontSize + 1);
      EXPECT_FALSE(Layout(text, bigger).fits);
    }
  }
  TextLayoutSettings hopeless = Settings(5, 5);
  hopeless.bestFit = true;
  hopeless.minSize = 8;
  hopeless.maxSize = 30;
  EXPECT_EQ(Layout(text, hopeless).fontSize, 8);
}

TEST_F(TextLayoutTest, VerticalTruncationDropsLinesThatDoNotFit) {
  float lineHeight = static_cast<float>(font_->LineHeight(20));
  TextLayoutSettings settings = Settings(1000, lineHeight * 2.5f);
  EXPECT_EQ(Layout("1\n2\n3\n4", settings).lines.size(), 2u);
  settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
  EXPECT_EQ(Layout("1\n2\n3\n4", settings).lines.size(), 4u);
  settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  settings.size.x = 10;
  EXPECT_EQ(Layout("no wrapping at all", settings).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  float width = static_cast<float>(font_->MeasureWidth("noon", 20));
  float height = static_cast<float>(font_->LineHeight(20));
  struct Case {
    TextAnchor anchor;
    float x, y;
  };
  for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 50, 50},
                 Case{TextAnchor::LowerRight, 100, 100}, Case{TextAnchor::UpperRight, 100, 0}}) {
    TextLayoutSettings settings = Settings(100 + width, 100 + height);
    settings.alignment = c.anchor;
    TextLayout layout = Layout("noon", settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.lines[0].x, c.x, 0.01) << static_cast<int>(c.anchor);
    EXPECT_NEAR(layout.lines[0].y, c.y, 0.01) << static_cast<int>(c.anchor);
  }
}

struct MarkupCase {
  const char* name;
  const char* text;
  std::vector<std::string> spans;
};

class RichTextTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, SplitsKnownMarkupAndKeepsTheRest) {
  std::vector<std::string> spans;
  for (const StyledSpan& span : engine::RichText::Parse(GetParam().text)) {
    std::string shown = span.text;
    if (span.size) shown += "@" + std::to_string(*span.size);
    if (span.color) shown += "#" + std::to_string(static_cast<int>(span.color->g * 255 + 0.5f));
    spans.push_back(shown);
  }
  EXPECT_EQ(spans, GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        MarkupCase{"Plain", "plain", {"plain"}},
        MarkupCase{"NestedSizes",
                   "a<size=30>b<size=10>c</size>d</size>e",
                   {"a", "b@30", "c@10", "d@30", "e"}},
        MarkupCase{"Colour", "<color=#00ff00>go</color> on", {"go#255", " on"}},
        MarkupCase{"ColourWithAlpha", "<color=#0080ff80>x</color>", {"x#128"}},
        MarkupCase{"UnknownAndUnopenedTags", "<b>bold</b> </size>", {"<b>bold</b> </size>"}},
        MarkupCase{"SizeThatIsNoNumber", "<size=big>x</size>", {"<size=big>x</size>"}},
        MarkupCase{"ZeroSize", "<size=0>x", {"<size=0>x"}},
        MarkupCase{"AnglesThatAreNoTags", "1 < 2 > 0", {"1 < 2 > 0"}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(FontsTest, InstalledFamiliesMustMatchExactly) {
  testing_support::TestRuntime test;
  auto font = Fonts::Get(kTestFamily);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), kTestFamily);
  EXPECT_EQ(Fonts::Get(kTestFamily), font);

  testing_support::LogCapture log;
  EXPECT_EQ(Fonts::Get("Horlune No Such Family"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Horlune No Such Family"));
}

TEST(FontsTest, FirstInstalledTakesTheFirstFamilyThatExists) {
  testing_support::TestRuntime test;
  auto font = Fonts::FirstInstalled({"Horlune Missing One", kTestFamily, "Andika"});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), kTestFamily);

  std::string error;
  EXPECT_EQ(Fonts::FirstInstalled({"Horlune Missing One", "Horlune Missing Two"}, &error), nullptr);
  EXPECT_NE(error.find("Horlune Missing One"), std::string::npos);
  EXPECT_NE(error.find("Horlune Missing Two"), std::string::npos);
}

TEST(FontsTest, ResourceFontsLoadByPathWithoutExtension) {
  testing_support::TestRuntime test;
  testing_support::TempFolder resources;
  std::filesystem::create_directories(resources.path() / "Fonts");
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kTestFamily));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  ASSERT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
  std::filesystem::copy_file(reinterpret_cast<const char*>(file),
                             resources.path() / "Fonts" / "Clock.ttf");
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  std::ofstream(resources.path() / "Fonts" / "Junk.ttf") << "not a font";
  engine::Resources::SetRoot(resources.path());

  auto font = Fonts::Get("Fonts/Clock");
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->MeasureWidth("12:30", 30), 0);
  for (const char* bad : {"Fonts/Missing", "Fonts/Junk", "../Fonts/Clock"}) {
    testing_support::LogCapture log;
    EXPECT_EQ(Fonts::Get(bad), nullptr) << bad;
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1) << bad;
  }
}

TEST(FontsTest, DefaultIsTheGameFont) {
  testing_support::TestRuntime test;
  auto font = Fonts::Default();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), Fonts::kDefaultFamily);
}

class TextComponentTest : public ::testing::Test {
 protected:
  TextComponentTest() : backend_(engine::HeadlessBackend::Install(test_.runtime(), {200, 100})) {
    canvas_ = ui_test::MakeCanvas("Canvas");
    text_ = ui_test::UiObject("Label", &canvas_->gameObject(), {0, 0}, {1, 1})
                ->AddComponent<engine::Text>();
    text_->SetFont(Fonts::Get(kTestFamily));
  }

  // The screen after drawing the scene, y from the bottom.
  std::vector<Color> Draw(std::vector<std::pair<int, int>> points) {
    auto file = temp_.path() / "text.png";
    EXPECT_TRUE(backend_.SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<Color> colors;
    for (auto [x, y] : points) {
      const Uint8* p =
          static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - y) * shot->pitch + 4 * x;
      colors.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
    }
    SDL_FreeSurface(shot);
    return colors;
  }

  testing_support::TempFolder temp_;
  testing_support::TestRuntime test_;
  engine::HeadlessBackend& backend_;
  engine::Canvas* canvas_;
  engine::Text* text_;
};

bool Close(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

TEST_F(TextComponentTest, GlyphsAndShadowLandInsideTheRect) {
  // A full block glyph makes a solid box whose colour is easy to read back.
  text_->SetText("\u2588");
  text_->SetFontSize(60);
  text_->SetAlignment(TextAnchor::MiddleCenter);
  text_->SetColor({1, 1, 0, 1});
  text_->SetShadow(engine::TextShadow{{1, 0, 1, 1}, {8, -8}});
  std::vector<Color> seen = Draw({{100, 50}, {5, 95}, {195, 5}});
  EXPECT_TRUE(Close(seen[0], {1, 1, 0, 1}));
  EXPECT_TRUE(Close(seen[1], {0, 0, 0, 1}));
  EXPECT_TRUE(Close(seen[2], {0, 0, 0, 1}));

  // The shadow peeks out below and to the right of the block.
  const auto& line = text_->layout().lines.at(0);
  int right = static_cast<int>(line.x + line.width);
  int bottom = static_cast<int>(100 - (line.y + line.height * 0.8f));
  seen = Draw({{right + 3, bottom}});
  EXPECT_TRUE(Close(seen[0], {1, 0, 1, 1}));
}

TEST_F(TextComponentTest, SetsGlyphsAgainOnlyWhenTheTextChanges) {
  text_->SetText("Ten to six");
  Draw({});
  EXPECT_EQ(text_->renderCount(), 1);
  Draw({});
  text_->SetColor({1, 1, 1, 0.5f});  // fading is a tint, not a new texture
  text_->transform().SetAnchoredPosition({10, 5});
  Draw({});
  EXPECT_EQ(text_->renderCount(), 1);
  text_->SetText("Five to six");
  Draw({});
  EXPECT_EQ(text_->renderCount(), 2);
  text_->SetColor({1, 0, 0, 0.5f});
  Draw({});
  EXPECT_EQ(text_->renderCount(), 3);
  text_->SetFontSize(30);
  Draw({});
  EXPECT_EQ(text_->renderCount(), 4);
}

}  // namespace
