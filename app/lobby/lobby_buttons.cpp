#include "app/lobby/lobby_buttons.h"

#include "app/anim/button_utils.h"
#include "app/sound/click_sound.h"
#include "app/sound/sound_clips.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/render/button.h"

engine::Button* MakeLobbyButton(std::string name, engine::GameObject* parent,
                                const ui::Placement& at, std::string_view picture) {
  engine::Button* button = ui::MakeButton(std::move(name), parent, at, picture);
  button->gameObject().AddComponent<ClickSound>()->sound =
      engine::AudioClips::Load(SoundClips::kClick);
  auto* pulse = button->gameObject().AddComponent<ButtonUtils>();
  button->onClick().Connect([pulse = engine::Ref<ButtonUtils>(pulse)] {
    if (pulse) pulse->prepareAnimation();
  });
  return button;
}
