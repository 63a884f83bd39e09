#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

class GameObject;

// What a driver needs to make a voice heard. `startTime` is the frame time at which the clip's
// first sample was due, which may lie a little before the frame that hands the voice over.
struct AudioVoiceStart {
  std::uint64_t voice = 0;
  std::shared_ptr<const AudioClip> clip;
  GameObject* source = nullptr;
  float gain = 1.0f;
  bool loop = false;
  bool oneShot = false;
  double startTime = 0.0;
};

// Turns voices into sound. The audio system keeps the time line of every voice itself, so a driver
// only follows orders and never decides when a clip has ended.
class AudioDriver {
 public:
  virtual ~AudioDriver() = default;

  virtual void Start(const AudioVoiceStart& start) = 0;
  virtual void SetGain(std::uint64_t voice, float gain) = 0;
  virtual void Pause(std::uint64_t voice) = 0;
  virtual void Resume(std::uint64_t voice) = 0;
  // Silences the voice at once.
  virtual void Stop(std::uint64_t voice) = 0;
  // The voice has reached its end on the time line; whatever sound is still queued may finish.
  virtual void Release(std::uint64_t voice) = 0;
  // Once a frame, on the main thread: a driver working in the background takes its results in.
  virtual void Update() {}
};

}  // namespace engine
