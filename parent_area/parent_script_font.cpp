/*
 * Picks a font for labels with wide characters and sizes long values. UseScriptFont and FitValue
 * both work from the label's current text, so the text must be set before they are called.
 */
#include "parent_area/parent_script_font.h"

#include "engine/core/process_local.h"
#include "engine/render/fonts.h"
#include "engine/uitk/label.h"
#include "engine/uitk/utf_text.h"
#include "parent_area/parent_choice_geometry.h"

namespace {

// The language names need a handful of characters; Debian's Noto Sans CJK holds all of them,
// so it stands in for a subset of its own.
constexpr const char* kCjkFamily = "Noto Sans CJK JP";

struct Fonts {
  std::shared_ptr<engine::Font> host;
  std::shared_ptr<engine::Font> cjk;
  bool cjkLoaded = false;
};

Fonts& State() {
  static engine::ProcessLocal<Fonts> fonts;
  return *fonts;
}

}  // namespace

void ParentScriptFont::SetHostScriptFont(std::shared_ptr<engine::Font> font) {
  State().host = std::move(font);
}

const std::shared_ptr<engine::Font>& ParentScriptFont::HostScriptFont() {
  return State().host;
}

const std::shared_ptr<engine::Font>& ParentScriptFont::Cjk() {
  Fonts& fonts = State();
  if (!fonts.cjkLoaded) {
    // Set before the lookup, so a font that is not installed is looked up once and not again for
    // each label.
    fonts.cjkLoaded = true;
    fonts.cjk = engine::Fonts::Get(kCjkFamily);
  }
  return fonts.cjk;
}

bool ParentScriptFont::OnlyCoveredWide(std::string_view utf8) {
  using engine::uitk::UtfText;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t next = UtfText::Next(utf8, at);
    // Whole characters are compared, since a lone UTF-8 byte could match inside a different
    // character.
    std::string_view one = utf8.substr(at, next - at);
    if (ParentChoiceGeometry::ContainsWide(one) && CjkCovered.find(one) == std::string_view::npos)
      return false;
    at = next;
  }
  return true;
}

void ParentScriptFont::UseScriptFont(engine::uitk::Label& label) {
  const std::string& text = label.text();
  if (text.empty() || !ParentChoiceGeometry::ContainsWide(text)) return;
  // One font serves the whole label, so a single wide character outside CjkCovered sends all of it
  // to the app's font. So does a missing CJK font, and with neither font the label keeps its own.
  if (OnlyCoveredWide(text) && Cjk()) {
    label.inlineStyle().font = Cjk();
    return;
  }
  if (HostScriptFont()) label.inlineStyle().font = HostScriptFont();
}

void ParentScriptFont::FitValue(engine::uitk::Label& label) {
  int size = ParentChoiceGeometry::FitValueSize(label.text());
  // A size of 0 leaves the label's style untouched, wrapping and clipping included.
  if (size == 0) return;
  auto& style = label.inlineStyle();
  style.whiteSpace = engine::uitk::WhiteSpace::Normal;
  style.overflow = engine::uitk::Overflow::Hidden;
  style.textAlign = engine::TextAnchor::MiddleLeft;
  style.fontSize = static_cast<float>(size);
}
