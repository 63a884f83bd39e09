#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

// One play as the driver received it.
struct AudioPlayRecord {
  std::string clipName;
  Ref<GameObject> source;
  std::string sourceName;
  float gain = 0.0f;       // at the start
  double startTime = 0.0;  // frame time of the first sample
  bool loop = false;
  bool oneShot = false;
};

// A voice that would be heard now.
struct SoundingVoice {
  AudioPlayRecord play;
  float gain = 0.0f;  // current
  bool paused = false;
};

// The driver of headless runs and of machines without a sound device: nothing is heard, but every
// play is recorded so tests can read what played, and the audio system keeps the time line just as
// it does for real sound.
class VirtualAudioDriver final : public AudioDriver {
 public:
  void Start(const AudioVoiceStart& start) override;
  void SetGain(std::uint64_t voice, float gain) override;
  void Pause(std::uint64_t voice) override;
  void Resume(std::uint64_t voice) override;
  void Stop(std::uint64_t voice) override;
  void Release(std::uint64_t voice) override;

  // Every play in the order the voices started.
  const std::vector<AudioPlayRecord>& played() const { return played_; }
  // The voices neither stopped nor ended, in the order they started.
  std::vector<SoundingVoice> sounding() const;

 private:
  SoundingVoice* Find(std::uint64_t voice);
  void Forget(std::uint64_t voice);

  std::vector<AudioPlayRecord> played_;
  std::vector<std::pair<std::uint64_t, SoundingVoice>> sounding_;
};

}  // namespace engine
