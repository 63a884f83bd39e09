#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/app_info.h"

// One interface language of the game. Rows are made once by LanguageCatalog and never change.
struct LanguageOption {
  std::int32_t Index = 0;
  // Names the language's resource folder under "Language/".
  std::string Code;
  // Folder of the built-in voice clips and the voice-pack label; equals Code unless the row speaks
  // with another language's voice.
  std::string AudioCode;
  // The language's own name, as language lists show it.
  std::string DisplayName;
  // The row's voice clips ship with the game; otherwise they come from a downloaded voice pack.
  bool Bundled = false;
  // Texts in this language use the wide-script font and CJK line breaks.
  bool WideFont = false;
  // The device language this row answers to when no language is stored yet.
  engine::SystemLanguage SystemLanguage = engine::SystemLanguage::Unknown;
};
