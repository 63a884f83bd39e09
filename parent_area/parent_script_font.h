#pragma once

#include <memory>
#include <string_view>

#include "engine/render/font.h"

namespace engine::uitk {
class Label;
}

// Fonts for the CJK language names and the app's own script in the parent area, and the fitting
// of long option values.
class ParentScriptFont {
 public:
  // The characters of the Japanese and Chinese language names.
  static constexpr std::string_view CjkCovered = "日本語简体中文繁體中文日本语繁体汉语漢語";

  // Taken from the app at every render; none when it has none or its call failed.
  static void SetHostScriptFont(std::shared_ptr<engine::Font> font);
  static const std::shared_ptr<engine::Font>& HostScriptFont();

  // A label whose wide characters are all language-name characters takes the CJK font; other
  // wide text takes the app's script font; anything else keeps its font.
  static void UseScriptFont(engine::uitk::Label& label);
  // A long value wraps, clips and shrinks to fit its pick button.
  static void FitValue(engine::uitk::Label& label);
  // True when every wide character of `utf8` is one of CjkCovered.
  static bool OnlyCoveredWide(std::string_view utf8);

  // The CJK font, loaded at most once a run; null when it is not installed.
  static const std::shared_ptr<engine::Font>& Cjk();
};
