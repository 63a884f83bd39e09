#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine

struct LanguageOption;

// The settings screen's language panel: one row per catalog language, the current one
// highlighted. A row whose voice is not on the device downloads its voice pack first and shows
// the progress beside its name.
class LanguageSettingRows : public engine::Component {
 public:
  static constexpr std::string_view kStatusSeparator = "  \u00B7  ";
  // The rows the scene authors with their labels; later rows are made and labelled here.
  static constexpr int kAuthoredRows = 4;

  // Scene settings.
  std::shared_ptr<const engine::Sprite> defaultPanelSprite;
  std::shared_ptr<const engine::Sprite> selectedPanelSprite;
  engine::Ref<engine::Text> settingLanguageTxt;
  engine::Ref<engine::GameObject> settingLanguage;
  // The template path of a row, built like the first row.
  std::string rowTemplate;
  bool rowsBuilt = false;

  // By the interface language (not the row's).
  static std::string DownloadWord(std::string_view code);
  static std::string RetryWord(std::string_view code);
  // "12%" for 0.125, "38%" for 0.375: halves go to the even neighbour.
  static std::string Percent(float fraction);
  static std::string RowLabel(const LanguageOption& option, const std::string& status);

  void Start() override;
  void updateLanguage(engine::GameObject* trans);
  void SelectLanguage(std::int32_t index);

 private:
  void EnsureRows();
  void RefreshRowLabels();
  void SetRowLabel(int index, const std::string& label);
  void ConfigureLanguage(int index);
  void SetPanelColor(int index);
  void ApplyLanguage(int index);
  engine::Routine DownloadThenApply(int index);
};
