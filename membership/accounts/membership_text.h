#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  // Called after every change of language.
  static inline std::vector<std::function<void()>> Changed;
};
