#pragma once

namespace engine {
class GameObject;
}

class LanguageTranslation;
class MainControl;

// The panel's card, read when the panel first opens rather than with the lobby's art.
inline constexpr const char* kClockChoiceCard = "Lobby/panel_card";

// The hidden clock-face choice panel under `canvas`: one entry per clock skin, each with its
// picture, a "Tick" mark and a button that picks that face. Sets the controller's panel and
// entry backgrounds; the title joins `translation`.
engine::GameObject* BuildClockChoicePanel(engine::GameObject* canvas, MainControl& control,
                                          LanguageTranslation& translation);
