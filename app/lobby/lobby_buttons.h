#pragma once

#include <string>
#include <string_view>

#include "app/ui/ui_builder.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// A lobby button: its picture, the shared click sound and the press pulse.
engine::Button* MakeLobbyButton(std::string name, engine::GameObject* parent,
                                const ui::Placement& at, std::string_view picture);
