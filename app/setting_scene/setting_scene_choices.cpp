// The settings scene's choice pages: difficulty, language and clock mode.
#include <array>
#include <string>

#include "app/setting_scene/language_setting_rows.h"
#include "app/setting_scene/setting_scene_parts.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "services/language/language_translation.h"
#include "services/ui/press_button.h"

namespace setting_scene {
namespace {

constexpr float kEntryStep = 150.0f;
constexpr float kLanguageRowStep = 112.0f;

// An entry of a choice list: child 0 marks it chosen, child 3 marks it not chosen.
engine::Button* MakeEntry(engine::GameObject* parent, int index, std::string key,
                          std::string example, LanguageTranslation& translation) {
  engine::Button* entry = ui::MakePressButton(
      "Entry" + std::to_string(index), parent,
      ui::At(0.5f, 1, {0, -90 - kEntryStep * index}, {1400, 130}), "Settings/row");
  ui::MakeImage("Selected", &entry->gameObject(), ui::At(0, 0.5f, {80, 0}, {84, 84}),
                "Settings/entry_tick")
      ->SetRaycastTarget(false);
  MakeLabel(std::move(key), &entry->gameObject(), ui::At(0, 0.5f, {590, 0}, {860, 84}), 46,
            translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  ui::MakeText("Example", &entry->gameObject(), ui::At(1, 0.5f, {-190, 0}, {300, 80}),
               std::move(example), 44, kSoftInk, engine::TextAnchor::MiddleCenter);
  ui::MakeImage("Unselected", &entry->gameObject(), ui::At(0, 0.5f, {80, 0}, {84, 84}),
                "Settings/entry_circle")
      ->SetRaycastTarget(false);
  return entry;
}

void BuildDifficultyPage(engine::GameObject* panels, MainSettings& control,
                         LanguageTranslation& translation) {
  engine::GameObject* page = MakePage("DifficultyPage", panels);
  engine::GameObject* entries = ui::MakeRect("Entries", page, ui::Fill());
  static constexpr std::array<const char*, 5> kKeys = {
      "timegame_difficulty_beginner", "timegame_difficulty_easy", "timegame_difficulty_medium",
      "timegame_difficulty_hard", "timegame_difficulty_advanced"};
  static constexpr std::array<const char*, 5> kExamples = {"3:00", "3:30", "3:45", "3:25", "3:17"};
  for (int level = 0; level < static_cast<int>(kKeys.size()); ++level) {
    engine::Button* entry = MakeEntry(entries, level, kKeys[level], kExamples[level], translation);
    entry->onClick().Connect([screen = engine::Ref<MainSettings>(&control), level] {
      if (screen) screen->UpdateDifficulty(level);
    });
  }
  control.diffParent = entries;
}

void BuildClockModePage(engine::GameObject* panels, MainSettings& control,
                        LanguageTranslation& translation) {
  engine::GameObject* page = MakePage("ClockModePage", panels);
  engine::GameObject* entries = ui::MakeRect("Entries", page, ui::Fill());
  static constexpr std::array<const char*, 3> kKeys = {
      "timegame_clockmode_24hour", "timegame_clockmode_12hourAMPM", "timegame_clockmode_12hour"};
  // The half of the day is written as the child's language writes it.
  const std::array<std::string, 3> examples = {
      "15:30", LanguageSetting::getTranslate("timegame_clockmode_12hourAMPM_example"), "3:30"};
  for (int mode = 0; mode < static_cast<int>(kKeys.size()); ++mode) {
    engine::Button* entry = MakeEntry(entries, mode, kKeys[mode], examples[mode], translation);
    entry->onClick().Connect([screen = engine::Ref<MainSettings>(&control), mode] {
      if (screen) screen->UpdateClockMode(mode);
    });
  }
  control.clockModeParent = entries;
}

// A row placed by its position in the list, so made rows line up under the authored ones.
engine::GameObject* MakeLanguageRow(engine::GameObject* list, std::string label) {
  const int index = list ? list->childCount() : 0;
  engine::Image* row = ui::MakeImage(
      "Row" + std::to_string(index), list,
      ui::At(0.5f, 1, {0, -60 - kLanguageRowStep * index}, {900, 100}), "Settings/language_row");
  row->gameObject().AddComponent<engine::Button>();
  ui::MakeText("Label", &row->gameObject(), ui::Fill(), std::move(label), 44, kInk);
  return &row->gameObject();
}

void BuildLanguagePage(engine::GameObject* panels, LanguageSettingRows& rows) {
  engine::GameObject* page = MakePage("LanguagePage", panels);
  engine::GameObject* list = ui::MakeRect("Languages", page, ui::Fill());
  const auto catalog = LanguageCatalog::All();
  for (int index = 0; index < LanguageSettingRows::kAuthoredRows; ++index) {
    engine::GameObject* row =
        MakeLanguageRow(list, catalog[static_cast<std::size_t>(index)].DisplayName);
    row->GetComponent<engine::Button>()->onClick().Connect(
        [self = engine::Ref<LanguageSettingRows>(&rows),
         row = engine::Ref<engine::GameObject>(row)] {
          if (self && row) self->updateLanguage(row.get());
        });
  }
  rows.settingLanguage = list;
  rows.rowTemplate = kLanguageRowTemplate;
  rows.defaultPanelSprite = engine::Sprites::Load("Settings/language_row");
  rows.selectedPanelSprite = engine::Sprites::Load("Settings/language_row_selected");
}

}  // namespace

void BuildChoicePages(engine::GameObject* panels, MainSettings& control,
                      LanguageTranslation& translation) {
  BuildDifficultyPage(panels, control, translation);
  BuildLanguagePage(panels, *control.GetComponent<LanguageSettingRows>());
  BuildClockModePage(panels, control, translation);
}

void RegisterLanguageRowTemplate() {
  engine::Templates::Register(kLanguageRowTemplate, [](engine::GameObject* parent) {
    return MakeLanguageRow(parent, LanguageCatalog::ByIndex(0).DisplayName);
  });
}

}  // namespace setting_scene
