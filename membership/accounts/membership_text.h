#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/font.h"

namespace engine::uitk {
class Element;
}

// The membership screens' texts, keyed by their English text, in one of the languages of
// Supported. The tables are resources "PellmoorStrings/<code>" of the form
// {"keys": [...], "values": [...]}; a missing or malformed one shows English.
class MembershipText {
 public:
  static constexpr std::array<const char*, 7> Supported = {"en", "fr", "de", "es",
                                                            "ja", "zh-Hans", "zh-Hant"};

  // Takes a language code, a locale name or a language's own name ("Deutsch"). A new language
  // drops the table, reads the new one and raises Changed; a handler's failure reaches the caller.
  static void SetLanguage(std::string_view language);
  static const std::string& Language();
  // The supported code for any such input; "en" for anything unknown.
  static std::string Normalize(std::string_view language);
  static bool IsCjk();

  // The text to show for an English text.
  static std::string T(std::string_view english);
  // T(pattern) with "{0}", "{1}", ... replaced by `args`, then spaces between two wide
  // characters removed in Chinese and Japanese. A malformed translation falls back to the
  // English pattern; a malformed English pattern throws std::invalid_argument.
  static std::string F(std::string_view englishPattern, const std::vector<std::string>& args);
  static std::string AndroidWording(std::string_view english);

  // The font for the current language: the language's own for Chinese and Japanese when present,
  // else Nunito Black (heavy, weight 900 and up) or Nunito Bold. Null when none is found.
  static std::shared_ptr<engine::Font> Font(bool heavy);
  static std::shared_ptr<engine::Font> Font(int weight);
  static float HeadingScale(float designedSize);
  // Sets the element's inline font to Font(heavy) when there is one.
  static void Apply(engine::uitk::Element* element, bool heavy);

  // Makes the texts follow the game's language from its next load on. A failure to change them
  // is logged and never stops the game's own texts.
  static void FollowGameLanguage();

  // Raised after every change of language; subscribers hold a scoped connection.
  static engine::Signal<>& Changed();

  // Placeholders filled in; throws std::invalid_argument on an unclosed brace, a bad index or a
  // stray closing brace ("{{" and "}}" stand for braces).
  static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
  // Spaces with a wide character on both sides removed.
  static std::string JoinCjk(std::string_view text);
};
