#pragma once


namespace engine {
class GameObject;
}

class LanguageTranslation;
class MainControl;

// The scrolling list "Scroll View" of game cards under `canvas`; the labels join `translation`.
engine::GameObject* BuildGameList(engine::GameObject* canvas, MainControl& control,
                                  LanguageTranslation& translation);
