#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Makes a clip from a WAV or Ogg Vorbis file, told apart by their first bytes. Its length comes
// from the file's headers; only compressed WAVs are decoded to count their frames.
class AudioClipReader {
 public:
  // None, with the reason in `error`, when the file cannot be read or is neither format.
  static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, std::string name,
                                         std::string& error);
};

}  // namespace engine
