#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

// Plays clips on its object. Playback follows frame time: a clip plays for its length from the
// frame it was started in (or its delayed start), whichever driver makes it heard.
// The settings below are read every frame, except `clip` and `loop`, which a play takes when it
// starts.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  bool mute = false;
  bool playOnAwake = true;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // Plays `clip` from its start, replacing what the source played before (not its one-shots).
  void Play();
  void PlayDelayed(float seconds);
  // Plays `shot` once over whatever the source plays; several may overlap.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();

  // True while the clip plays or waits for its delayed start, or a one-shot plays; false while
  // paused.
  bool isPlaying() const;
  // Seconds into the clip, held while paused; 0 before a delayed start and once it has ended.
  float time() const;
  // volume × 10^(dB/20) of the output group, within 0..1; 0 when muted.
  float EffectiveGain(float volumeScale = 1.0f) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what) const;
  void StartVoice(std::shared_ptr<const AudioClip> played, double delay, bool oneShot,
                  float volumeScale);
  void StopVoices(bool oneShotsToo);
  void ForgetFinished(double now);
  // Called by the audio system after the frame's updates: hands due voices to the driver.
  void Sync(AudioSystem& system, double now);
  bool hasVoices() const { return !voices_.empty(); }

  std::vector<AudioVoice> voices_;  // the clip's voice and the one-shots
  bool tracked_ = false;
};

}  // namespace engine
