#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/draw_list.h"
#include "engine/render/fonts.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_ellipsis.h"
#include "engine/uitk/text_field.h"
#include "support/test_runtime.h"

using engine::uitk::Label;
using engine::uitk::Length;
using engine::uitk::Panel;
using engine::uitk::RichText;
using engine::uitk::TextEllipsis;
using engine::uitk::TextRun;

namespace {

// What one label drew: its glyphs' width and how many plain fills (underlines) went with them.
struct Drawn {
  float glyphsWidth = 0;
  int fills = 0;
  float fillsWidth = 0;
};

class UitkLabelTest : public ::testing::Test {
 protected:
  UitkLabelTest() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  }

  Label* Add(std::string text, RichText rich) {
    auto* label = panel->root().Add<Label>(std::move(text));
    label->SetRichText(rich);
    label->inlineStyle().alignSelf = engine::uitk::Align::FlexStart;
    label->inlineStyle().fontSize = 16;
    return label;
  }

  Drawn Draw() {
    engine::DrawList list;
    panel->Draw(list);
    Drawn drawn;
    for (const engine::DrawQuad& quad : list.quads()) {
      if (quad.texture) drawn.glyphsWidth = quad.corners[2].x - quad.corners[0].x;
      else {
        ++drawn.fills;
        drawn.fillsWidth += quad.corners[2].x - quad.corners[0].x;
      }
    }
    return drawn;
  }

  testing_support::TestRuntime test;
  Panel* panel;
};

TEST_F(UitkLabelTest, AnUnderlineRunsUnderEveryCharacterOfAScriptWithoutSpaces) {
  struct Case {
    std::string text;
    int fills;
  };
  for (const Case& c : std::vector<Case>{{"<u>すべて見る</u>", 5}, {"<u>Horlune を評価</u>", 4},
                                         {"Rate <u>Horlune</u>", 1}}) {
    Label* label = Add(c.text, RichText::On);
    Drawn drawn = Draw();
    EXPECT_EQ(drawn.fills, c.fills) << c.text;
    if (c.text.starts_with("<u>"))
      EXPECT_GT(drawn.fillsWidth, drawn.glyphsWidth * 0.8f) << c.text << ": the whole text";
    label->RemoveFromParent();
  }
}

TEST_F(UitkLabelTest, MarkupIsReadOnlyWhereRichTextIsOn) {
  Label* rich = Add("<u>Anna</u>", RichText::On);
  Drawn underlined = Draw();
  EXPECT_EQ(underlined.fills, 1);
  rich->SetRichText(RichText::Off);
  Drawn literal = Draw();
  EXPECT_EQ(literal.fills, 0);
  EXPECT_GT(literal.glyphsWidth, underlined.glyphsWidth * 2);  // the tags are shown as typed
  EXPECT_GT(rich->MeasureContent(std::nullopt)->x, underlined.glyphsWidth * 2);

  // A typed name is never markup, in a field as in a label.
  rich->RemoveFromParent();
  auto* field = panel->root().Add<engine::uitk::TextField>("", "name");
  field->SetValue("<u>Anna</u>");
  field->Q<Label>("text-input")->inlineStyle().fontSize = 16;
  field->inlineStyle().width = Length::Px(400);
  Drawn typed = Draw();
  EXPECT_EQ(typed.fills, 0);
  EXPECT_NEAR(typed.glyphsWidth, literal.glyphsWidth, 1.0f);
}

TEST_F(UitkLabelTest, AOneLineLabelThatDoesNotFitEndsInAnEllipsis) {
  const struct {
    const char* what;
    std::string text;
    const char* style;  // white-space, text-overflow
    bool cut;
  } cases[] = {
      {"a long name with an ellipsis", "Wolfgang Amadeus Mozart the Second", "nowrap ellipsis", true},
      {"a long name clipped", "Wolfgang Amadeus Mozart the Second", "nowrap clip", false},
      {"a short name", "Kim", "nowrap ellipsis", false},
      {"a wrapping label is never cut", "Wolfgang Amadeus Mozart the Second", "normal ellipsis", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->root().Clear();
    Label* label = Add(c.text, RichText::Off);
    std::string style = c.style;
    engine::uitk::StyleSheet::SetProperty(label->inlineStyle(), "white-space", style.substr(0, style.find(' ')));
    engine::uitk::StyleSheet::SetProperty(label->inlineStyle(), "text-overflow", style.substr(style.find(' ') + 1));
    label->inlineStyle().width = Length::Px(120);
    label->inlineStyle().overflow = engine::uitk::Overflow::Hidden;
    panel->Refresh();
    float natural = label->MeasureContent(std::nullopt)->x;
    Drawn drawn = Draw();
    if (c.cut) {
      EXPECT_LE(drawn.glyphsWidth, 120);
      EXPECT_GT(drawn.glyphsWidth, 80);
    } else if (style.starts_with("nowrap")) {
      EXPECT_NEAR(drawn.glyphsWidth, natural, 2.0f);
    } else {
      EXPECT_LE(drawn.glyphsWidth, 120);
    }
  }
}

TEST(TextEllipsis, KeepsTheLongestStartThatFitsWithTheEllipsis) {
  testing_support::TestRuntime test;
  std::shared_ptr<engine::Font> font = engine::Fonts::Get(engine::Fonts::kFallbackFamily);
  ASSERT_NE(font, nullptr);
  const int size = 20;
  auto width = [&](const std::string& text) { return static_cast<float>(font->MeasureWidth(text, size)); };
  const std::string kSakura = "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89";  // さくら
  const struct {
    const char* what;
    std::vector<TextRun> runs;
    float room;
    std::vector<TextRun> shown;
  } cases[] = {
      {"a text that fits", {{"Anna", false}}, width("Anna"), {{"Anna", false}}},
      {"cut after a word, without the space", {{"Anna Maria", false}}, width("Anna M") - 1,
       {{"Anna\u2026", false}}},
      {"cut inside a word", {{"Wolfgang", false}}, width("Wolf\u2026") + 1, {{"Wolf\u2026", false}}},
      {"whole characters of another script", {{kSakura + kSakura, false}}, width(kSakura + "\u2026") + 1,
       {{kSakura + "\u2026", false}}},
      {"an underline kept on what is left of its run", {{"Read ", false}, {"the terms", true}},
       width("Read the\u2026") + 1, {{"Read ", false}, {"the\u2026", true}}},
      {"no room at all", {{"Anna", false}}, 1, {{"\u2026", false}}},
  };
  for (const auto& c : cases) {
    std::vector<TextRun> shown = TextEllipsis::Fit(c.runs, *font, size, c.room);
    ASSERT_EQ(shown.size(), c.shown.size()) << c.what;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.shown[i].text) << c.what;
      EXPECT_EQ(shown[i].underline, c.shown[i].underline) << c.what;
    }
  }
}

TEST_F(UitkLabelTest, ATranslatedElementMovesWhereItIsDrawnAndHitButNotItsLayout) {
  auto* strip = panel->root().Add<engine::uitk::Element>("strip");
  strip->inlineStyle().height = Length::Px(50);
  auto* tile = strip->Add<engine::uitk::Element>("tile");
  tile->inlineStyle().width = Length::Px(100);
  tile->inlineStyle().height = Length::Px(50);
  tile->inlineStyle().backgroundColor = engine::Color::White();
  int moves = 0;
  tile->RegisterCallback(engine::uitk::EventType::GeometryChanged, [&](engine::uitk::UiEvent&) { ++moves; });
  panel->Refresh();
  EXPECT_EQ(panel->Pick({150, 25}), strip);
  strip->SetTranslate({100, 0});
  panel->Refresh();
  EXPECT_EQ(panel->Pick({150, 25}), tile);
  EXPECT_EQ(tile->worldBox().x, 100);
  EXPECT_EQ(tile->layoutBox().x, 0);
  EXPECT_EQ(moves, 1);  // the first layout only
  engine::DrawList list;
  panel->Draw(list);
  ASSERT_EQ(list.quads().size(), 1u);
  EXPECT_EQ(list.quads()[0].corners[0].x, 100);
}

}  // namespace
