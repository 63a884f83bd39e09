#include "services/language/language_fonts.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"
#include "engine/render/fonts.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"

namespace {

// What the font switch remembers of one text. The life token tells a live text from a new one
// that happens to sit at the address of a destroyed one.
template <class T>
struct Remembered {
  std::weak_ptr<void> life;
  T value;
};

template <class T>
class TextMemory {
 public:
  const T* Find(const engine::Text& text) {
    auto found = entries_.find(&text);
    if (found == entries_.end()) return nullptr;
    if (found->second.life.expired()) {
      entries_.erase(found);
      return nullptr;
    }
    return &found->second.value;
  }
  void Remember(const engine::Text& text, T value) {
    entries_[&text] = Remembered<T>{text.LifeToken(), std::move(value)};
  }
  void ForgetDestroyed() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.life.expired(); });
  }

 private:
  std::unordered_map<const engine::Text*, Remembered<T>> entries_;
};

struct State {
  std::shared_ptr<engine::Font> wideFont;
  std::map<std::string, std::shared_ptr<engine::Font>, std::less<>> scriptFonts;
  TextMemory<std::shared_ptr<engine::Font>> Originals;
  TextMemory<int> OriginalSizes;
  TextMemory<bool> Names;
  bool installed = false;
};

State& Current() {
  static engine::ProcessLocal<State> state;
  return *state;
}

// In order of preference; the first one installed makes the wide font.
const std::vector<std::string> kDeviceFonts = {
    "Arial Unicode MS",    "PingFang SC",      "Hiragino Sans",
    "Apple SD Gothic Neo", "Noto Sans CJK SC", "Noto Sans CJK JP",
    "Noto Sans",           "Helvetica",        "Arial",
};

std::string_view ScriptSuffix(std::string_view code) {
  if (code == "ja") return "JP";
  if (code == "zh-Hant") return "TC";
  if (code == "zh-Hans") return "SC";
  return {};
}

// A script font resource names the installed family that draws it: {"family": "..."}. The font
// itself comes from fontconfig, which must match that family exactly.
std::shared_ptr<engine::Font> LoadScriptFont(std::string_view suffix) {
  const std::string path = "Fonts/ZovCJK-" + std::string(suffix);
  std::optional<nlohmann::ordered_json> alias = engine::Resources::LoadJson(path);
  if (!alias) return nullptr;
  const auto family = alias->find("family");
  if (!alias->is_object() || family == alias->end() || !family->is_string()) {
    engine::Log::Warning("Font resource \"" + path + "\" names no font family");
    return nullptr;
  }
  return engine::Fonts::Get(family->get<std::string>());
}

float SizeFactor(const std::string& objectName) {
  float factor = 0.0f;
  for (const auto& [prefix, scale] : LanguageFonts::WideSizeScale()) {
    if (objectName.starts_with(prefix)) factor = scale;
  }
  return factor;
}

void ApplySize(engine::Text& text, float factor, bool wide) {
  State& state = Current();
  const int* remembered = state.OriginalSizes.Find(text);
  const int ownSize =
      remembered ? *remembered
                 : (text.resizeTextForBestFit() ? text.resizeTextMaxSize() : text.fontSize());
  if (!remembered) state.OriginalSizes.Remember(text, ownSize);
  const int size =
      wide ? static_cast<int>(std::nearbyint(factor * static_cast<float>(ownSize))) : ownSize;
  if (text.resizeTextForBestFit()) {
    text.SetResizeTextMaxSize(size);
  } else {
    text.SetFontSize(size);
  }
}

// One character of a UTF-8 text: its code point and its bytes. A byte that does not start a
// well-formed sequence stands for itself, so odd input is copied through untouched.
struct Character {
  char32_t codePoint = 0;
  std::size_t length = 1;
};

constexpr char32_t kNotACodePoint = 0xFFFFFFFF;

Character Decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {kNotACodePoint, 1};
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {kNotACodePoint, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

// Kana, CJK symbols and ideographs, compatibility ideographs and full-width forms.
bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF01 && c <= 0xFF60);
}

bool InNoBreakBefore(std::string_view character) {
  for (std::size_t at = 0; at < LanguageFonts::NoBreakBefore.size();) {
    const std::size_t length = Decode(LanguageFonts::NoBreakBefore, at).length;
    if (LanguageFonts::NoBreakBefore.substr(at, length) == character) return true;
    at += length;
  }
  return false;
}

bool MayBeginLine(std::string_view character) {
  return character != "\n" && character != " " && character != "<" && !InNoBreakBefore(character);
}

std::size_t CountCjk(std::string_view value) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < value.size();) {
    const Character c = Decode(value, at);
    if (IsCjk(c.codePoint)) ++count;
    at += c.length;
  }
  return count;
}

}  // namespace

const std::vector<std::pair<std::string, float>>& LanguageFonts::WideSizeScale() {
  static const std::vector<std::pair<std::string, float>> scale = {{"clockui_clocktype", 2.0f}};
  return scale;
}

void LanguageFonts::Install() {
  State& state = Current();
  if (state.installed) return;
  state.installed = true;
  engine::SceneManager::sceneLoaded().Connect([](engine::Scene&) { ApplyScene(); });
  ApplyScene();
}

void LanguageFonts::ApplyScene() {
  Current().OriginalSizes.ForgetDestroyed();
  Current().Originals.ForgetDestroyed();
  Current().Names.ForgetDestroyed();
  std::vector<engine::Text*> texts;
  for (const engine::Ref<engine::Component>& component :
       engine::Runtime::Current().AllComponents()) {
    if (auto* text = dynamic_cast<engine::Text*>(component.get())) texts.push_back(text);
  }
  ApplyAll(texts, LanguageCatalog::Current().WideFont);
}

void LanguageFonts::ApplyAll(const std::vector<engine::Text*>& texts, bool wide) {
  for (engine::Text* text : texts) Apply(text, wide);
}

void LanguageFonts::Apply(engine::Text* text, bool wide) {
  if (text == nullptr || Current().Names.Find(*text)) return;
  const float factor = SizeFactor(text->name());
  if (factor > 0.0f) ApplySize(*text, factor, wide);

  State& state = Current();
  const std::shared_ptr<engine::Font>* original = state.Originals.Find(*text);
  if (!wide) {
    // A remembered null is the game's default font, which is what the text had.
    if (original) text->SetFont(*original);
    return;
  }
  if (!original) state.Originals.Remember(*text, text->font());
  if (std::shared_ptr<engine::Font> font = Wide()) text->SetFont(std::move(font));
  if (text->supportRichText()) text->SetText(CjkBreakable(text->text()));
}

std::shared_ptr<engine::Font> LanguageFonts::ScriptFont() {
  const std::string_view suffix = ScriptSuffix(LanguageCatalog::Current().Code);
  if (suffix.empty()) return nullptr;
  auto& cache = Current().scriptFonts;
  if (auto found = cache.find(suffix); found != cache.end() && found->second) return found->second;
  std::shared_ptr<engine::Font> font = LoadScriptFont(suffix);
  cache[std::string(suffix)] = font;
  return font;
}

std::shared_ptr<engine::Font> LanguageFonts::NameFont() {
  return Wide();
}

void LanguageFonts::UseForName(engine::Text* text) {
  if (text == nullptr) return;
  Current().Names.Remember(*text, true);
  if (std::shared_ptr<engine::Font> font = NameFont()) text->SetFont(std::move(font));
  text->SetSupportRichText(false);
}

std::shared_ptr<engine::Font> LanguageFonts::Wide() {
  if (std::shared_ptr<engine::Font> script = ScriptFont()) return script;
  State& state = Current();
  if (!state.wideFont) {
    std::string error;
    state.wideFont = engine::Fonts::FirstInstalled(kDeviceFonts, &error);
    if (!state.wideFont) engine::Log::Warning("Wide language font unavailable: " + error);
  }
  return state.wideFont;
}

std::string LanguageFonts::CjkBreakable(std::string_view value) {
  if (value.empty() || value.find(Break) != std::string_view::npos) return std::string(value);
  const std::size_t cjkCount = CountCjk(value);
  if (cjkCount == 0) return std::string(value);

  std::string result;
  result.reserve(value.size() + cjkCount * Break.size());
  for (std::size_t at = 0; at < value.size();) {
    const Character c = Decode(value, at);
    result.append(value.substr(at, c.length));
    at += c.length;
    if (!IsCjk(c.codePoint) || at >= value.size()) continue;
    const std::string_view next = value.substr(at, Decode(value, at).length);
    if (MayBeginLine(next)) result.append(Break);
  }
  return result;
}
