#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}  // namespace engine

// One language's downloaded voice clips, sorted by what they say.
struct VoicePack {
  using Clips = std::map<std::string, std::shared_ptr<engine::AudioClip>>;

  // Spoken times, under each clip's own name.
  Clips Time;
  // Praise and retry clips, under their file names without extension ("00", "01", ...).
  Clips Positive;
  Clips Negative;
  std::shared_ptr<engine::AudioClip> CallGrownUp;
};
