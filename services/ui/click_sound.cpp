#include "services/ui/click_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/render/button.h"

void ClickSound::Start() {
  centralCanvas = engine::GameObject::Find("CentralControl");
  if (!centralCanvas) return;
  crossSceneAudio = centralCanvas->FindChild("CentralBGM/CrossSceneAudio");
  if (!crossSceneAudio || !sound) return;
  source = crossSceneAudio->GetComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = sound;
  source->playOnAwake = false;
  if (auto* button = GetComponent<engine::Button>())
    button->onClick().Connect([self = engine::Ref<ClickSound>(this)] {
      if (self) self->PlaySound();
    });
}

void ClickSound::PlaySound() {
  if (source && sound) source->PlayOneShot(sound);
}
