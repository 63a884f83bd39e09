#include "membership/accounts/membership_text.h"

#include <exception>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/resources.h"
#include "services/language/language_setting.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string code = "en";
  bool loaded = false;
  Table table;
};

State& Current() {
  static engine::ProcessLocal<State> state;
  return *state;
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return folded;
}

std::string ChineseCode(std::string_view rest) {
  for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
    if (rest.substr(0, traditional.size()) == traditional) return "zh-Hant";
  }
  return "zh-Hans";
}

std::string Normalized(std::string_view language) {
  static const std::pair<std::string_view, std::string_view> kOwnNames[] = {
      {"english", "en"}, {"français", "fr"},      {"francais", "fr"},
      {"deutsch", "de"}, {"español", "es"},       {"espanol", "es"},
      {"日本語", "ja"},  {"简体中文", "zh-Hans"}, {"繁體中文", "zh-Hant"},
  };
  std::string folded = Folded(language);
  for (const auto& [name, code] : kOwnNames) {
    if (folded == name) return std::string(code);
  }
  std::string base = folded.substr(0, folded.find('-'));
  if (base == "zh") return ChineseCode(base.size() < folded.size() ? folded.substr(3) : "");
  for (std::string_view code : {"en", "fr", "de", "es", "ja"}) {
    if (base == code) return base;
  }
  return "en";
}

Table ReadTable(const std::string& code) {
  std::string resource = "PellmoorStrings/" + code;
  std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) return {};
  nlohmann::ordered_json json = engine::json::ParseStrict(*text);
  if (!json.is_object()) throw engine::json::JsonError(resource + " is not a JSON object");
  Table table;
  for (auto entry = json.begin(); entry != json.end(); ++entry) {
    if (!entry->is_string()) {
      throw engine::json::JsonError(resource + ": the text of \"" + entry.key() + "\" is not text");
    }
    table.emplace(entry.key(), entry->get<std::string>());
  }
  return table;
}

}  // namespace

void MembershipText::SetLanguage(std::string_view language) {
  State& state = Current();
  std::string code = Normalized(language);
  if (code == state.code && (state.loaded || code == "en")) return;
  state.table.clear();
  state.loaded = false;
  state.code = code;
  if (code != "en") state.table = ReadTable(code);
  state.loaded = true;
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
      engine::Log::Warning(std::string("[Language] membership text: ") + failure.what());
    }
  });
}

const std::string& MembershipText::Language() {
  return Current().code;
}

std::string MembershipText::T(std::string_view english) {
  const Table& table = Current().table;
  auto found = table.find(english);
  return found == table.end() ? std::string(english) : found->second;
}
