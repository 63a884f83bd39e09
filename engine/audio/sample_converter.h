#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The shape of interleaved samples: SDL's sample format, channels and sample rate.
struct SampleFormat {
  std::uint16_t format = 0;
  int channels = 0;
  int frequency = 0;
};

// Brings sound into the device's format, into a buffer of exactly the converted length. The
// conversion goes piece by piece, so nothing but the result and one piece is ever held.
class SampleConverter {
 public:
  explicit SampleConverter(SampleFormat device) : device_(device) {}

  // `bytes` of samples shaped as `from`; false with SDL's error set when they cannot be converted.
  bool Convert(const SampleFormat& from, const std::uint8_t* samples, std::size_t bytes,
               std::vector<std::uint8_t>& out) const;
  // The sound of a WAV file, read by SDL itself, or of any other file SDL_mixer can decode.
  bool Decode(const std::filesystem::path& file, std::vector<std::uint8_t>& out) const;

 private:
  SampleFormat device_;
};

}  // namespace engine
