#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/audio_clip.h"

namespace engine {

// One play of a clip on a source, on the time line of frame time.
struct AudioVoice {
  std::uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool oneShot = false;
  float volumeScale = 1.0f;
  double startTime = 0.0;                // frame time at which the first sample plays
  std::optional<double> pausedPosition;  // set while paused
  bool handedToDriver = false;

  // Seconds since the first sample; negative while a delayed start is still waiting.
  double Position(double now) const;
  bool Finished(double now) const;
};

}  // namespace engine
