#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"

// The membership screens' texts, keyed by their English text, in one of the languages
// "en", "fr", "de", "es", "ja", "zh-Hans", "zh-Hant".
class MembershipText {
 public:
  // Takes the app's language code (or a language's own name, "Deutsch"); anything unknown means
  // "en". A new language drops the table, reads resource "PellmoorStrings/" + code (missing:
  // empty table) and raises Changed. A bad table or a failing handler is raised to the caller.
  static void SetLanguage(std::string_view language);
  static const std::string& Language();
  // The text in the current language, else the English text itself.
  static std::string T(std::string_view english);

  // Makes the texts follow the game's language from its next load on. A failure to change them
  // is logged and never stops the game's own texts.
  static void FollowGameLanguage();

  // Raised after every change of language; subscribers hold a scoped connection.
  static engine::Signal<>& Changed();
};
