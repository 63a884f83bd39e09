#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/language/language_option.h"
#include "engine/platform/app_info.h"

// The fixed table of the seven interface languages and the lookups other parts need.
class LanguageCatalog {
 public:
  // The preference holding the Index of the current row.
  static constexpr std::string_view kLanguagePref = "Language";

  static std::span<const LanguageOption> All();
  // Row 0 for an index outside the table.
  static const LanguageOption& ByIndex(std::int32_t index);
  // The first row whose Code equals code exactly; row 0 when none does.
  static const LanguageOption& ByCode(std::string_view code);
  // ByIndex of the preference "Language" (0 when absent); the stored value is never rewritten.
  static const LanguageOption& Current();
  // The Index of the first bundled row answering to this device language; 0 when none.
  static std::int32_t BundledIndexFor(engine::SystemLanguage system);
  // The voice-pack label of a voice code.
  static std::string LabelFor(std::string_view audioCode);
  // The translation key of a spoken number: feminine forms for hours where the language has them.
  static std::string CardinalKey(std::string_view code, std::int32_t number, bool hour);
};
