#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct OggVorbisFacts {
  int channels = 0;
  int frequency = 0;
  std::int64_t samples = 0;  // sample frames per channel
};

// Channels, rate and length of an Ogg Vorbis file, read from its identification header and the
// position of its last page. Nothing is decoded: the device does that when the clip plays.
class OggVorbisProbe {
 public:
  // None, with the reason in `error`, when the bytes are not a whole Ogg Vorbis stream.
  static std::optional<OggVorbisFacts> Read(std::span<const unsigned char> bytes,
                                            std::string& error);
};

}  // namespace engine
