#include "services/language/language_setting.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "services/language/language_catalog.h"
#include "services/language/language_translation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/resources.h"

namespace {

std::shared_ptr<const LanguageSetting::Table>& Stored() {
  static engine::ProcessLocal<std::shared_ptr<const LanguageSetting::Table>> table;
  return *table;
}

struct Followers {
  engine::Signal<const std::string&> languageChosen;
  engine::Signal<> tableLoaded;
};

Followers& Following() {
  static engine::ProcessLocal<Followers> followers;
  return *followers;
}

std::string TranslationPath(const std::string& code) {
  return "Language/" + code + "/Translation/Translation";
}

// Every value is read as text: strings as they are, anything else as its JSON text.
LanguageSetting::Table ParseTable(const std::string& text) {
  nlohmann::ordered_json json = engine::json::ParseStrict(text);
  if (!json.is_object()) throw std::runtime_error("translation table is not a JSON object");
  LanguageSetting::Table table;
  table.reserve(json.size());
  for (const auto& [key, value] : json.items()) {
    table.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return table;
}

// Kept translation components of the scene's game manager and of the app root.
void RetranslateKept(const char* objectName) {
  engine::GameObject* object = engine::GameObject::Find(objectName);
  if (!object) return;
  if (auto* translation = object->GetComponent<LanguageTranslation>()) {
    translation->updateTranslation();
  }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::shared_ptr<const LanguageSetting::Table> LanguageSetting::typeCode() {
  return Stored();
}

std::string LanguageSetting::getTranslate(std::string_view key) {
  const auto table = typeCode();
  if (!table) return {};
  const auto found = table->find(std::string(key));
  return found == table->end() ? std::string() : found->second;
}

void LanguageSetting::initJsonTranslationFile() {
  const std::string code = LanguageCatalog::Current().Code;
  Following().languageChosen.Emit(code);
  try {
    const std::string path = TranslationPath(code);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    Stored() = std::make_shared<const Table>();
    if (!text) throw std::runtime_error("no translation resource \"" + path + "\"");
    Stored() = std::make_shared<const Table>(ParseTable(*text));
    RetranslateKept("GameManager");
    RetranslateKept("CentralControl");
    Following().tableLoaded.Emit();
  } catch (const std::exception& failure) {
    engine::Log::Info(std::string(failure.what()) + ": File not found");
  }
}

engine::Signal<const std::string&>& LanguageSetting::LanguageChosen() {
  return Following().languageChosen;
}

engine::Signal<>& LanguageSetting::TableLoaded() {
  return Following().tableLoaded;
}

std::string LanguageSetting::LabelSeparator() {
  const std::string& code = LanguageCatalog::Current().Code;
  if (code == "ja" || code.starts_with("zh")) return "\uFF1A";
  return " : ";
}

std::string LanguageSetting::LevelLabel(std::int32_t level) {
  std::string caption = getTranslate("common_gamelevel_n");
  if (caption.empty()) return getTranslate("common_gamelevel") + " " + std::to_string(level);
  ReplaceAll(caption, "{0}", std::to_string(level));
  return caption;
}
