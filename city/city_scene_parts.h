#pragma once

namespace engine {
class GameObject;
}
class CameraMove;
class CityControlManager;
class LanguageTranslation;

// The parts of the city scene, each built by its own file and wired into the controller.
void BuildCityItems(CityControlManager& control, CameraMove& camera);
void BuildCityShop(CityControlManager& control, LanguageTranslation& texts);
void BuildCityHud(CityControlManager& control, CameraMove& camera);
void BuildCityTutorial(CityControlManager& control, LanguageTranslation& texts);
