#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Font;
class Text;
}  // namespace engine

// Fonts and line breaks of the wide-script languages (Japanese and Chinese): switches UI texts to
// a font that holds their characters while such a language is current, and back afterwards.
class LanguageFonts {
 public:
  // A space at size 1: where the text component may break a line of CJK text.
  static constexpr std::string_view Break = "<size=1> </size>";
  // Characters that must not begin a line, so no break mark goes before them.
  static constexpr std::string_view NoBreakBefore =
      "。、，．：；！？」』）】〕〉》ー々ゃゅょっぁぃぅぇぉャュョッァィゥェォ…·・％";
  // Texts whose object name starts with a prefix are this many times larger in a wide language.
  static const std::vector<std::pair<std::string, float>>& WideSizeScale();

  // Run once after the first scene is built: applies the language to every later scene too.
  static void Install();
  // Applies the current language to every UI text of the loaded scenes, inactive ones included.
  static void ApplyScene();
  static void ApplyAll(const std::vector<engine::Text*>& texts, bool wide);
  // Size, font and break marks of one text; a null text does nothing.
  static void Apply(engine::Text* text, bool wide);
  // The font of the current language's script; null for a language without one.
  static std::shared_ptr<engine::Font> ScriptFont();
  // For names typed in any script, whatever the game's language: the wide-script font, which
  // holds Latin letters too. Null when the device has none.
  static std::shared_ptr<engine::Font> NameFont();
  // Makes the text a name's: the name font, no markup and no break marks, and left so by every
  // later change of language.
  static void UseForName(engine::Text* text);

  // The text with a break mark after every CJK character whose successor may begin a line.
  // A text that already holds a mark is returned as it is, so applying it twice changes nothing.
  static std::string CjkBreakable(std::string_view value);

 private:
  static std::shared_ptr<engine::Font> Wide();
};
