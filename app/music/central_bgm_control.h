#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

// The background music of the whole run, on the app root's child "CentralBGM": the main clip
// loops through the lobby and most games; a scene with music of its own swaps its clip in, and
// every way back to the lobby restarts the main clip. Whether anything is heard is the music
// mixer's business (the "Music" setting), never the source volume's.
class CentralBGMControl : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> mainMusicClip;
  float def_volume = 0.1f;
  // The music source on the same object, found when the player starts.
  engine::Ref<engine::AudioSource> gameAudio;
  // Set while the main clip plays and after changeSceneClip; a scene clip is taken only then.
  bool mainMusic = true;

  // Runs the first time the component is enabled (the splash does that on its way to the lobby).
  void Start() override;
  // While enabled, a change of the music setting reaches this player's mixer at once.
  void OnEnable() override;
  void OnDisable() override;

  void changetoMainSceneClip();
  // Silences the music and arms the player for the next insertClip.
  void changeSceneClip();
  // Plays a scene's own clip, looped, if the player is armed; no clip means silence.
  void insertClip(std::shared_ptr<const engine::AudioClip> audio);
  void volumeDown(float volume);

 private:
  void ApplyMusicSetting(bool enabled);

  engine::Connection musicSetting_;
};
