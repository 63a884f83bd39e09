#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace engine {

struct WavFacts {
  int channels = 0;
  int frequency = 0;
  std::int64_t samples = 0;  // sample frames per channel
};

// Channels, rate and length of an uncompressed WAV file (integer or float PCM, also in the
// extensible format, A-law and mu-law), read from its chunk headers: the samples are skipped,
// never read, so a long piece of music costs no more than a short clip.
class WavHeader {
 public:
  // None, with the reason in `error`, when the stream is not such a WAV file. `compressed` is set
  // for a WAV whose frames cannot be counted from its sizes (ADPCM), which must be decoded.
  static std::optional<WavFacts> Read(std::istream& in, std::string& error, bool& compressed);
};

}  // namespace engine
