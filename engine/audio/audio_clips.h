#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// Audio clips loaded from the resources by path without extension
// ("Language/en/VoiceOvers/CallAGrownUp"), WAV first, then Ogg. Each path is read once per run.
class AudioClips {
 public:
  // The clip, named after the last part of the path; none, with a warning, when it is missing or
  // cannot be read.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // The clip when it was loaded before, found without touching any file; none otherwise.
  static std::shared_ptr<AudioClip> Loaded(std::string_view path);
};

}  // namespace engine
