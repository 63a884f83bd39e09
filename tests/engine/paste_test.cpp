/*
 * Follows pasted text from the clipboard to the two kinds of text field. Clipboard::OneLine turns
 * whatever was copied into a single clean line, PasteText applies it to the text of the current
 * source, and the SDL translator decides which key presses mean paste. The field tests set a
 * source, give the field focus or activate it, push a paste event into the queue that field
 * listens to, and step one frame before reading the result.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/backends/sdl/sdl_key_translator.h"
#include "engine/core/game_object.h"
#include "engine/core/text_input_queue.h"
#include "engine/input/key_input.h"
#include "engine/platform/clipboard.h"
#include "engine/render/input_field.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "support/test_runtime.h"

using engine::Clipboard;

namespace {

// Three lines of an address as a mail program copies them, and far more than a field holds.
const std::string kMultiLine = "anna.berg@example.org\r\nAnna Berg\n\tSchool office\r\n";
const std::string kOneLine = "anna.berg@example.org Anna Berg School office";
// 312 characters, so both the limit of 254 and the limit of 16 used below must cut it.
const std::string kOverLong = std::string(300, 'w') + "@example.org";

// A run of breaks and tabs counts as one gap, and it adds a space only where none is beside it:
// the two spaces around the break in "Anna \n Berg" both stay, and no third one is added. Some
// literals are split in two because a hex escape would otherwise swallow the letter after it.
TEST(Clipboard, PastedTextIsOneLineWithoutControlCharacters) {
  const struct {
    const char* what;
    std::string copied, pasted;
  } cases[] = {
      {"lines joined by one space, none at the ends", kMultiLine, kOneLine},
      {"a lone break at the end goes", "kim@example.org\n", "kim@example.org"},
      {"a space beside a break is kept once", "Anna \n Berg", "Anna  Berg"},
      {"tabs between words", "Anna\tBerg", "Anna Berg"},
      {"escapes and bells go", "\x1b[31mAnna\x07", "[31mAnna"},
      {"Unicode line and paragraph separators", "a\u2028b\u2029c\xC2\x85" "d", "a b c d"},
      {"other C1 controls go", "a\xC2\x9B" "b", "ab"},
      {"malformed bytes go", "An\xFFna\xC3", "Anna"},
      {"text of any script stays", "さくら 😀", "さくら 😀"},
      {"nothing but breaks", "\r\n\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Clipboard::OneLine(c.copied), c.pasted) << c.what;
}

TEST(Clipboard, ComesFromItsSourceAndIsReadOnlyInPart) {
  testing_support::TestRuntime test;
  EXPECT_EQ(Clipboard::PasteText(), "");  // headless there is none
  // Ten bytes more than the cap, all of them plain letters, so only the cap can shorten the
  // result.
  Clipboard::SetSource([] { return std::string(Clipboard::kMaxBytes + 10, 'a'); });
  EXPECT_EQ(Clipboard::PasteText().size(), Clipboard::kMaxBytes);
  Clipboard::SetSource([] { return kMultiLine; });
  EXPECT_EQ(Clipboard::PasteText(), kOneLine);
}

TEST(Clipboard, CtrlVAndShiftInsertPaste) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    bool pastes;
  } cases[] = {
      {SDLK_v, KMOD_LCTRL, true},           {SDLK_v, KMOD_RCTRL, true},    {SDLK_INSERT, KMOD_LSHIFT, true},
      {SDLK_v, KMOD_NONE, false},           {SDLK_INSERT, KMOD_NONE, false},
      {SDLK_v, KMOD_LCTRL | KMOD_RALT, false},  // AltGr+V types a letter on some layouts
  };
  for (const auto& c : cases) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = c.key;
    event.key.keysym.mod = c.mod;
    EXPECT_EQ(engine::SdlKeyTranslator::IsPaste(event), c.pastes) << c.key << " " << c.mod;
    auto key = engine::SdlKeyTranslator::Translate(event);
    // Translate may give no key at all, which counts as not pasting just as another key code does.
    EXPECT_EQ(key && key->code == engine::KeyInput::Code::Paste, c.pastes);
  }
}

TEST(Paste, AToolkitFieldTakesTheClipboardAsOneLineCutAtItsLimit) {
  // With a limit of 16 and "Hi " already there, 13 characters of the paste fit, which ends it at
  // "anna.berg@exa".
  const struct {
    const char* what;
    std::string copied;
    int limit;
    std::string start;
    std::string value;
  } cases[] = {
      {"a multi-line text", kMultiLine, 254, "", kOneLine},
      {"an over-long text", kOverLong, 254, "", kOverLong.substr(0, 254)},
      {"after what is there, up to the limit", kMultiLine, 16, "Hi ", "Hi anna.berg@exa"},
      {"over the selection", "Berg", 254, "Anna Smith", "Anna Berg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestRuntime test;
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<engine::uitk::Panel>();
    auto* field = panel->root().Add<engine::uitk::TextField>("Email", "email");
    field->SetMaxLength(c.limit);
    field->SetValue(c.start);
    // Positions 5 to 10 cover "Smith", which the paste then replaces.
    if (c.start == "Anna Smith") field->Select(5, 10);
    Clipboard::SetSource([&] { return c.copied; });
    panel->Focus(field);
    // As the window reports Ctrl+V.
    engine::KeyInputQueue::Push({engine::KeyInput::Code::Paste, false, {}});
    test.Step();
    EXPECT_EQ(field->value(), c.value);
    EXPECT_EQ(field->caret(), field->value().size());
  }
}

TEST(Paste, ASceneFieldTakesTheClipboardAsOneLineCutAtItsLimit) {
  const struct {
    const char* what;
    std::string copied;
    // A limit of 0 means no limit, as the first case shows. The limit counts characters and not
    // bytes: the five kept in the last case take 13 bytes in UTF-8.
    std::size_t limit;
    std::string value;
  } cases[] = {
      {"a multi-line text", kMultiLine, 0, kOneLine},
      {"an over-long text", kOverLong, 16, std::string(16, 'w')},
      {"a name in another script", "さくら\nさん", 5, "さくら さ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestRuntime test;
    engine::GameObject* object = engine::GameObject::Create("Field");
    object->transform().MakeRect();
    auto* field = object->AddComponent<engine::InputField>();
    field->SetCharacterLimit(c.limit);
    test.Step();
    Clipboard::SetSource([&] { return c.copied; });
    field->ActivateInputField();
    engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Paste, {}});
    test.Step();
    EXPECT_EQ(field->text(), c.value);
  }
}

}  // namespace
