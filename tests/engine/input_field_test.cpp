#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/text_input_queue.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/utf8_text.h"
#include "support/test_runtime.h"

namespace {

using engine::TextInputEvent;

TEST(Utf8TextTest, CountsAndCutsWholeCodePoints) {
  EXPECT_EQ(engine::utf8::CodePointCount("aé日😀"), 4u);
  EXPECT_EQ(engine::utf8::FirstCodePoints("aé日😀", 3), "aé日");
}

TEST(Utf8TextTest, MalformedBytesAreDropped) {
  struct Case {
    std::string in;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{{"ok", "ok"},
                                         {"a\xFF"
                                          "b",
                                          "ab"},
                                         {"\xC3", ""},              // cut short
                                         {"\xC0\xAF", ""},          // overlong '/'
                                         {"\xED\xA0\x80", ""},      // a surrogate
                                         {"\xF4\x90\x80\x80", ""},  // past U+10FFFF
                                         {"日\x80本", "日本"}}) {
    EXPECT_EQ(engine::utf8::Sanitised(c.in), c.out);
  }
}

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* object = engine::GameObject::Create("Field");
    object->transform().MakeRect();
    field = object->AddComponent<engine::InputField>();
    shown = engine::GameObject::Create("Text", object)->AddComponent<engine::Text>();
    placeholder = engine::GameObject::Create("Placeholder", object);
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    test.Step();
  }
  void Type(std::vector<TextInputEvent> events) {
    for (auto& event : events) engine::TextInputQueue::Push(std::move(event));
    test.Step();
  }

  testing_support::TestRuntime test;
  engine::InputField* field = nullptr;
  engine::Text* shown = nullptr;
  engine::GameObject* placeholder = nullptr;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheLimitInCodePoints) {
  Type({{TextInputEvent::Kind::Text, "lost"}});
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->activeSelf());

  field->ActivateInputField();
  EXPECT_TRUE(engine::TextInputQueue::Wanted());
  EXPECT_FALSE(placeholder->activeSelf());
  Type({{TextInputEvent::Kind::Text, "はると"}, {TextInputEvent::Kind::Text, "くん!"}});
  EXPECT_EQ(field->text(), "はるとくん");
  Type({{TextInputEvent::Kind::Backspace, {}},
        {TextInputEvent::Kind::Backspace, {}},
        {TextInputEvent::Kind::Text, "ab"}});
  EXPECT_EQ(field->text(), "はるとab");
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheTextWhileFocused) {
  field->ActivateInputField();
  Type({{TextInputEvent::Kind::Text, "Mia"}});
  EXPECT_EQ(shown->text(), "Mia|");
  test.StepSeconds(engine::InputField::kCaretBlinkSeconds);
  EXPECT_EQ(shown->text(), "Mia");
  Type({{TextInputEvent::Kind::Submit, {}}});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(engine::TextInputQueue::Wanted());
  EXPECT_EQ(shown->text(), "Mia");
}

TEST_F(InputFieldTest, EnterEndsTheEditAndWhatFollowsIsNotTyped) {
  std::vector<std::string> ended;
  field->onEndEdit().Connect([&](const std::string& text) { ended.push_back(text); });
  field->ActivateInputField();
  Type({{TextInputEvent::Kind::Text, "Li"},
        {TextInputEvent::Kind::Submit, {}},
        {TextInputEvent::Kind::Text, "x"}});
  EXPECT_EQ(field->text(), "Li");
  EXPECT_EQ(ended, std::vector<std::string>{"Li"});
}

TEST_F(InputFieldTest, ASetTextIsCleanedAndCut) {
  field->SetText(
      "ab\xFF"
      "cdefg");
  EXPECT_EQ(field->text(), "abcde");
  EXPECT_FALSE(shown->supportRichText());
}

}  // namespace
