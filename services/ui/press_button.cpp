#include "services/ui/press_button.h"

#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/render/button.h"
#include "services/ui/button_utils.h"
#include "services/ui/click_sound.h"

namespace ui {

engine::Button* MakePressButton(std::string name, engine::GameObject* parent, const Placement& at,
                                std::string_view picture, std::string_view clickClip) {
  engine::Button* button = MakeButton(std::move(name), parent, at, picture);
  button->gameObject().AddComponent<ClickSound>()->sound =
      engine::AudioClips::Load(clickClip);
  auto* pulse = button->gameObject().AddComponent<ButtonUtils>();
  button->onClick().Connect([pulse = engine::Ref<ButtonUtils>(pulse)] {
    if (pulse) pulse->prepareAnimation();
  });
  return button;
}

}  // namespace ui
