#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_driver.h"
#include "engine/core/object.h"
#include "engine/core/runtime_system.h"

namespace engine {

class AudioSource;

// Hands the voices of every playing source to the driver once the frame's updates are done, and
// keeps their gains current, so a mute or mixer change made during the frame is heard at once.
class AudioSystem final : public RuntimeSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioDriver> driver);
  ~AudioSystem() override;

  // The audio system of the current runtime; null when it has none.
  static AudioSystem* Find();

  AudioDriver& driver() const { return *driver_; }

  // Frame time in double precision, the time line of every voice. It follows the runtime's clock
  // step by step, so a clip and a delayed call of the same length end in the same frame.
  double Now();

  void PostLateUpdate() override;

 private:
  friend class AudioSource;
  void Track(AudioSource& source);
  void AdoptSourcesPlayingAlready();

  std::unique_ptr<AudioDriver> driver_;
  std::vector<Ref<AudioSource>> sources_;
  bool adopted_ = false;
  double clock_;
  int clockFrame_;
};

}  // namespace engine
