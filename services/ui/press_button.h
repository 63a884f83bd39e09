#pragma once

#include <string>
#include <string_view>

#include "services/ui/sound_clips.h"
#include "services/ui/ui_builder.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ui {

// A scene button: its picture, a click sound (the shared click unless told) and the press pulse.
engine::Button* MakePressButton(std::string name, engine::GameObject* parent, const Placement& at,
                                std::string_view picture,
                                std::string_view clickClip = SoundClips::kClick);

}  // namespace ui
