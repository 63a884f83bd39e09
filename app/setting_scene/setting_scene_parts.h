#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "services/ui/ui_builder.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class LanguageTranslation;
class MainSettings;

// Pieces the settings scene's builders share.
namespace setting_scene {

inline constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);
inline constexpr engine::Color kSoftInk = engine::Color::Hex(0x5a6f8f);
inline constexpr const char* kCardTemplate = "Settings/ProfileCard";
inline constexpr const char* kLanguageRowTemplate = "Settings/LanguageRow";

// A translated label: its object name is its key.
engine::Text* MakeLabel(std::string key, engine::GameObject* parent, const ui::Placement& at,
                        int size, LanguageTranslation& translation, engine::Color color = kInk);
// A white row of the main page with a label, an optional value caption and a chevron.
engine::Button* MakeRow(std::string name, engine::GameObject* parent, float y, std::string key,
                        LanguageTranslation& translation);
// A page of controlPanels: a plain rect over the page area.
engine::GameObject* MakePage(std::string name, engine::GameObject* panels);

void BuildChoicePages(engine::GameObject* panels, MainSettings& control,
                      LanguageTranslation& translation);
void BuildProfilePage(engine::GameObject* panels, MainSettings& control,
                      LanguageTranslation& translation);
void BuildPopUps(engine::GameObject* screen, MainSettings& control,
                 LanguageTranslation& translation);
void RegisterLanguageRowTemplate();
void RegisterTemplates();

}  // namespace setting_scene
