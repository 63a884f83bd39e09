#include "services/language/language_catalog.h"

#include <array>

#include "engine/platform/prefs.h"

namespace {

using engine::SystemLanguage;

const std::array<LanguageOption, 7>& Rows() {
  // Traditional Chinese shows its own texts but speaks with the Simplified Chinese voice.
  static const std::array<LanguageOption, 7> rows = {{
      {0, "en", "en", "English", true, false, SystemLanguage::English},
      {1, "fr", "fr", "Français", true, false, SystemLanguage::French},
      {2, "de", "de", "Deutsch", true, false, SystemLanguage::German},
      {3, "es", "es", "Español", true, false, SystemLanguage::Spanish},
      {4, "ja", "ja", "日本語", true, true, SystemLanguage::Japanese},
      {5, "zh-Hans", "zh-Hans", "简体中文", true, true, SystemLanguage::ChineseSimplified},
      {6, "zh-Hant", "zh-Hans", "繁體中文", true, true, SystemLanguage::ChineseTraditional},
  }};
  return rows;
}

}  // namespace

std::span<const LanguageOption> LanguageCatalog::All() {
  return Rows();
}

const LanguageOption& LanguageCatalog::ByIndex(std::int32_t index) {
  const auto& rows = Rows();
  if (index < 0 || index >= static_cast<std::int32_t>(rows.size())) return rows[0];
  return rows[static_cast<std::size_t>(index)];
}

const LanguageOption& LanguageCatalog::ByCode(std::string_view code) {
  for (const LanguageOption& row : Rows()) {
    if (row.Code == code) return row;
  }
  return Rows()[0];
}

const LanguageOption& LanguageCatalog::Current() {
  return ByIndex(engine::Prefs::GetInt(kLanguagePref, 0));
}

std::int32_t LanguageCatalog::BundledIndexFor(engine::SystemLanguage system) {
  for (const LanguageOption& row : Rows()) {
    if (row.Bundled && row.SystemLanguage == system) return row.Index;
  }
  return 0;
}

std::string LanguageCatalog::LabelFor(std::string_view audioCode) {
  return "voice-" + std::string(audioCode);
}

std::string LanguageCatalog::CardinalKey(std::string_view code, std::int32_t number, bool hour) {
  if (hour && number == 2 && code == "pt") return "2_f";
  if (hour && number == 1 && (code == "es" || code == "it" || code == "pt")) return "1_f";
  return std::to_string(number);
}
