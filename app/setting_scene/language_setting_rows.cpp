#include "app/setting_scene/language_setting_rows.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/core/log_text.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_pack_loader.h"
#include "services/language/language_setting.h"
#include "services/language/language_translation.h"

namespace {

std::vector<engine::Text*> TextsUnder(engine::GameObject& row) {
  std::vector<engine::Text*> texts;
  std::vector<engine::GameObject*> open{&row};
  while (!open.empty()) {
    engine::GameObject* object = open.back();
    open.pop_back();
    for (engine::Text* text : object->GetComponents<engine::Text>()) texts.push_back(text);
    for (const auto& child : object->children()) open.push_back(child.get());
  }
  return texts;
}

std::string InterfaceCode() {
  return LanguageCatalog::Current().Code;
}

}  // namespace

std::string LanguageSettingRows::DownloadWord(std::string_view code) {
  if (code == "fr") return "Télécharger";
  if (code == "de") return "Laden";
  if (code == "es") return "Descargar";
  if (code == "ja") return "ダウンロード";
  if (code == "zh-Hans") return "下载";
  if (code == "zh-Hant") return "下載";
  return "Download";
}

std::string LanguageSettingRows::RetryWord(std::string_view code) {
  if (code == "fr") return "Réessayer";
  if (code == "de") return "Nochmal";
  if (code == "es") return "Reintentar";
  if (code == "ja") return "もう一度";
  if (code == "zh-Hans") return "重试";
  if (code == "zh-Hant") return "重試";
  return "Retry";
}

std::string LanguageSettingRows::Percent(float fraction) {
  const double clamped = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
  return std::to_string(static_cast<int>(std::nearbyint(clamped * 100.0))) + "%";
}

std::string LanguageSettingRows::RowLabel(const LanguageOption& option, const std::string& status) {
  if (option.Bundled || (status.empty() && LanguagePackLoader::IsReady(option.AudioCode)))
    return option.DisplayName;
  const std::string shown = status.empty() ? DownloadWord(InterfaceCode()) : status;
  return option.DisplayName + std::string(kStatusSeparator) + shown;
}

void LanguageSettingRows::Start() {
  EnsureRows();
  ConfigureLanguage(engine::Prefs::GetInt(LanguageCatalog::kLanguagePref, 0));
}

void LanguageSettingRows::updateLanguage(engine::GameObject* trans) {
  if (trans) SelectLanguage(trans->GetSiblingIndex());
}

void LanguageSettingRows::EnsureRows() {
  if (rowsBuilt || !settingLanguage || settingLanguage->childCount() == 0) return;
  rowsBuilt = true;
  const auto catalog = LanguageCatalog::All();
  while (settingLanguage->childCount() < static_cast<int>(catalog.size())) {
    const int index = settingLanguage->childCount();
    engine::GameObject* row = engine::Templates::Instantiate(rowTemplate, settingLanguage.get());
    if (!row) {
      engine::Log::Error("The language row template \"" + rowTemplate + "\" is missing");
      break;
    }
    row->SetName(catalog[static_cast<std::size_t>(index)].Code);
    row->SetSiblingIndex(index);
    if (auto* button = row->GetComponent<engine::Button>()) {
      // Only this row's own choice: whatever the template's click did is dropped.
      button->onClick().Clear();
      button->onClick().Connect([self = engine::Ref<LanguageSettingRows>(this), index] {
        if (self) self->SelectLanguage(index);
      });
    }
  }
  RefreshRowLabels();
}

void LanguageSettingRows::RefreshRowLabels() {
  if (!settingLanguage) return;
  const auto catalog = LanguageCatalog::All();
  const int end = std::min(settingLanguage->childCount(), static_cast<int>(catalog.size()));
  for (int index = kAuthoredRows; index < end; ++index)
    SetRowLabel(index, RowLabel(catalog[static_cast<std::size_t>(index)], ""));
}

void LanguageSettingRows::SetRowLabel(int index, const std::string& label) {
  if (!settingLanguage || index < 0 || index >= settingLanguage->childCount()) return;
  const LanguageOption& option = LanguageCatalog::ByIndex(index);
  for (engine::Text* text : TextsUnder(*settingLanguage->GetChild(index))) {
    text->SetText(label);
    LanguageFonts::Apply(text, option.WideFont);
  }
}

void LanguageSettingRows::ConfigureLanguage(int index) {
  if (settingLanguageTxt) {
    const LanguageOption& option = LanguageCatalog::ByIndex(index);
    settingLanguageTxt->SetText(option.DisplayName);
    LanguageFonts::Apply(settingLanguageTxt.get(), option.WideFont);
  }
  SetPanelColor(index);
}

void LanguageSettingRows::SetPanelColor(int index) {
  if (!settingLanguage) return;
  for (int position = 0; position < settingLanguage->childCount(); ++position) {
    auto* image = settingLanguage->GetChild(position)->GetComponent<engine::Image>();
    if (image) image->SetSprite(position == index ? selectedPanelSprite : defaultPanelSprite);
  }
}

void LanguageSettingRows::SelectLanguage(std::int32_t index) {
  const auto catalog = LanguageCatalog::All();
  if (index < 0 || index >= static_cast<std::int32_t>(catalog.size())) return;
  const LanguageOption& option = catalog[static_cast<std::size_t>(index)];
  if (option.Bundled || LanguagePackLoader::IsReady(option.AudioCode)) {
    ApplyLanguage(index);
    return;
  }
  StartCoroutine(DownloadThenApply(index));
}

void LanguageSettingRows::ApplyLanguage(int index) {
  engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, index);
  engine::Prefs::Save();
  ConfigureLanguage(index);
  LanguageSetting::initJsonTranslationFile();
  // The adult sees the screen in the new language at once, not on the next visit.
  if (auto* translation = GetComponent<LanguageTranslation>()) translation->updateTranslation();
}

engine::Routine LanguageSettingRows::DownloadThenApply(int index) {
  const LanguageOption& option = LanguageCatalog::ByIndex(index);
  SetRowLabel(index, RowLabel(option, Percent(0.0f)));
  std::optional<std::string> error;
  engine::Ref<LanguageSettingRows> self(this);
  // Made before it is awaited: no temporaries live inside the co_await expression.
  engine::Routine download = LanguagePackLoader::Download(
      option.AudioCode,
      [self, index, &option](float fraction) {
        if (self) self->SetRowLabel(index, RowLabel(option, Percent(fraction)));
      },
      [errorSlot = &error](const std::string& message) { *errorSlot = message; });
  co_await download;
  if (!error) {
    ApplyLanguage(option.Index);
    RefreshRowLabels();
    co_return;
  }
  engine::Log::Warning(engine::LogSafe(*error));
  SetRowLabel(index, RowLabel(option, RetryWord(InterfaceCode())));
}
