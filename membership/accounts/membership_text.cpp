#include "membership/accounts/membership_text.h"

#include <charconv>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/platform/resources.h"
#include "engine/render/fonts.h"
#include "engine/core/log_text.h"
#include "engine/uitk/element.h"
#include "membership/accounts/membership_platform.h"
#include "services/language/language_setting.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string code = "en";
  std::optional<Table> table;
  std::optional<Table> androidWording;
  std::map<std::string, std::shared_ptr<engine::Font>> fonts;
};

State& Current() {
  static engine::ProcessLocal<State> state;
  return *state;
}

std::string_view TrimSpace(std::string_view text) {
  const char* kSpace = " \t\r\n\f\v";
  std::size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// A table resource read as pairs; missing gives an empty table, malformed one too, with a warning.
Table ReadTable(const std::string& resource) {
  Table table;
  std::optional<nlohmann::ordered_json> read = engine::Resources::LoadJson(resource);
  if (!read) return table;
  const nlohmann::ordered_json& json = *read;
  auto keys = json.is_object() ? json.find("keys") : json.end();
  auto values = json.is_object() ? json.find("values") : json.end();
  if (!json.is_object() || keys == json.end() || values == json.end() || !keys->is_array() ||
      !values->is_array()) {
    engine::Log::Warning("Membership texts \"" + resource + "\" are not a table of keys and values");
    return table;
  }
  std::size_t count = std::min(keys->size(), values->size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto& key = (*keys)[i];
    const auto& value = (*values)[i];
    if (key.is_string() && value.is_string()) table[key.get<std::string>()] = value.get<std::string>();
  }
  return table;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t j = i + 1;
    for (int k = 0; k < extra && j < text.size(); ++k, ++j) cp = (cp << 6) | (text[j] & 0x3F);
    out.push_back(cp);
    i = j;
  }
  return out;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool Wide(char32_t c) {
  return (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// A font resource: a font file at `path`, or an alias {"family": "..."} naming an installed one.
std::shared_ptr<engine::Font> FindFont(const std::string& path) {
  State& state = Current();
  if (auto found = state.fonts.find(path); found != state.fonts.end() && found->second) return found->second;
  std::shared_ptr<engine::Font> font;
  if (engine::Resources::Resolve(path, {".ttf", ".otf"})) {
    font = engine::Fonts::Get(path);
  } else if (auto alias = engine::Resources::LoadJson(path)) {
    auto family = alias->is_object() ? alias->find("family") : alias->end();
    if (alias->is_object() && family != alias->end() && family->is_string())
      font = engine::Fonts::Get(family->get<std::string>());
  }
  // A missing font is looked for again next time; a found one stays for the run.
  state.fonts[path] = font;
  return font;
}

}  // namespace

std::string MembershipText::Normalize(std::string_view language) {
  std::string_view trimmed = TrimSpace(language);
  if (trimmed.empty()) return "en";
  static const std::pair<std::string_view, std::string_view> kOwnNames[] = {
      {"English", "en"}, {"Français", "fr"},      {"Deutsch", "de"}, {"Español", "es"},
      {"日本語", "ja"},  {"简体中文", "zh-Hans"}, {"中文", "zh-Hans"}, {"繁體中文", "zh-Hant"},
  };
  for (const auto& [name, code] : kOwnNames)
    if (trimmed == name) return std::string(code);
  std::string folded(trimmed);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  if (folded.starts_with("zh")) {
    bool traditional = folded.find("hant") != std::string::npos || folded.ends_with("-tw") ||
                       folded.ends_with("-hk") || folded.ends_with("-mo");
    return traditional ? "zh-Hant" : "zh-Hans";
  }
  if (folded.size() >= 2) {
    std::string base = folded.substr(0, 2);
    for (const char* code : Supported)
      if (base == code) return base;
  }
  return "en";
}

void MembershipText::SetLanguage(std::string_view language) {
  State& state = Current();
  std::string code = Normalize(language);
  if (code == state.code && (code == "en" || state.table)) return;
  state.table.reset();
  state.code = code;
  if (code != "en") state.table = ReadTable("PellmoorStrings/" + code);
  // A handler may add or remove handlers; this change goes to the ones present now.
  Changed().Emit();
}

engine::Signal<>& MembershipText::Changed() {
  static engine::ProcessLocal<engine::Signal<>> changed;
  return *changed;
}

void MembershipText::FollowGameLanguage() {
  LanguageSetting::LanguageChosen().Connect([](const std::string& code) {
    try {
      SetLanguage(code);
    } catch (const std::exception& failure) {
      engine::Log::Warning(std::string("[Language] membership text: ") +
                           engine::LogSafe(failure.what()));
    }
  });
}

const std::string& MembershipText::Language() {
  return Current().code;
}

bool MembershipText::IsCjk() {
  const std::string& code = Current().code;
  return code == "ja" || code == "zh-Hans" || code == "zh-Hant";
}

std::string MembershipText::AndroidWording(std::string_view english) {
  State& state = Current();
  if (!state.androidWording) state.androidWording = ReadTable("PellmoorStrings/android-wording");
  auto found = state.androidWording->find(english);
  return found == state.androidWording->end() ? std::string(english) : found->second;
}

std::string MembershipText::T(std::string_view english) {
  std::string key = !english.empty() && membership_platform::OnAndroid() ? AndroidWording(english)
                                                                         : std::string(english);
  State& state = Current();
  if (key.empty() || state.code == "en") return key;
  if (!state.table) state.table = ReadTable("PellmoorStrings/" + state.code);
  auto found = state.table->find(key);
  return found == state.table->end() || found->second.empty() ? key : found->second;
}

std::string MembershipText::Format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
    } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
    } else if (c == '{') {
      std::size_t close = pattern.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("a placeholder is not closed");
      std::string_view digits = pattern.substr(i + 1, close - i - 1);
      std::size_t index = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || index >= args.size())
        throw std::invalid_argument("a placeholder names no argument");
      out += args[index];
      i = close;
    } else if (c == '}') {
      throw std::invalid_argument("a \"}\" has no placeholder");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string MembershipText::JoinCjk(std::string_view text) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  std::u32string chars = Decode(text);
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    bool between = chars[i] == U' ' && i > 0 && i + 1 < chars.size() && Wide(chars[i - 1]) && Wide(chars[i + 1]);
    if (!between) Encode(chars[i], out);
  }
  return out;
}

std::string MembershipText::F(std::string_view englishPattern, const std::vector<std::string>& args) {
  std::string formatted;
  try {
    formatted = Format(T(englishPattern), args);
  } catch (const std::invalid_argument&) {
    return Format(englishPattern, args);
  }
  return IsCjk() ? JoinCjk(formatted) : formatted;
}

std::shared_ptr<engine::Font> MembershipText::Font(bool heavy) {
  return Font(heavy ? 900 : 700);
}

std::shared_ptr<engine::Font> MembershipText::Font(int weight) {
  if (IsCjk()) {
    std::string base = "PellmoorStrings/Fonts/Pellmoor-" + Current().code;
    std::string weighted = weight >= 900 ? base + "-Heavy" : weight <= 500 ? base + "-Regular" : base;
    if (auto font = FindFont(weighted)) return font;
    if (auto font = FindFont(base)) return font;
  }
  return FindFont(weight >= 900 ? "PellmoorAccount/Nunito-Black" : "PellmoorAccount/Nunito-Bold");
}

float MembershipText::HeadingScale(float designedSize) {
  return IsCjk() && designedSize >= 24 ? 0.92f : 1.0f;
}

void MembershipText::Apply(engine::uitk::Element* element, bool heavy) {
  if (!element) return;
  if (auto font = Font(heavy)) element->inlineStyle().font = std::move(font);
}
