#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/signal.h"

// The translation table of the current language and the labels built from it.
class LanguageSetting {
 public:
  using Table = std::unordered_map<std::string, std::string>;

  // The table of the current language; null until the first load. Each load replaces it whole, so
  // a held table never changes under its reader.
  static std::shared_ptr<const Table> typeCode();

  // The text under the key; empty when the table is absent or lacks the key.
  static std::string getTranslate(std::string_view key);
  // (Re)loads the table for the current language. Failures are logged, never raised.
  static void initJsonTranslationFile();
  // Raised at the start of every load with the language's code: texts kept outside the table
  // follow the game's language this way, and must catch their own failures.
  static engine::Signal<const std::string&>& LanguageChosen();
  // Raised after a table was loaded, once the kept translations show it: tables that go with the
  // language (the spoken-time rules) reload then.
  static engine::Signal<>& TableLoaded();
  // Put between a caption and its value: a full-width colon in Japanese and Chinese.
  static std::string LabelSeparator();
  // The caption of a difficulty level.
  static std::string LevelLabel(std::int32_t level);
};
