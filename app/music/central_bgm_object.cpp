#include "app/music/central_bgm_object.h"

#include "app/music/central_bgm_control.h"
#include "app/music/music_clips.h"
#include "app/music/music_mixer.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"

engine::GameObject* BuildCentralBGM(engine::GameObject* root) {
  engine::GameObject* music = engine::GameObject::Create("CentralBGM", root);
  auto* player = music->AddComponent<CentralBGMControl>();
  player->mainMusicClip = engine::AudioClips::Load(MusicClips::kMainLoop);
  player->SetEnabled(false);
  auto* source = music->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->outputAudioMixerGroup = MusicMixer::Group();

  engine::GameObject* clicks = engine::GameObject::Create("CrossSceneAudio", music);
  clicks->AddComponent<engine::AudioSource>()->playOnAwake = false;
  return music;
}
