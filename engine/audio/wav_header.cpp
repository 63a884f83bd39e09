#include "engine/audio/wav_header.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kExtensible = 0xFFFE;
// Beyond any real file; bounds the chunk walk over a damaged one.
constexpr int kMostChunks = 10000;

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;
};

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool ReadExactly(std::istream& in, unsigned char* out, std::size_t size) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

// Bytes left in the stream from where it stands.
std::int64_t Remaining(std::istream& in) {
  auto here = in.tellg();
  in.seekg(0, std::ios::end);
  auto end = in.tellg();
  in.seekg(here);
  return here < 0 || end < here ? 0 : static_cast<std::int64_t>(end - here);
}

std::optional<Format> ReadFormat(std::istream& in, std::uint32_t size, std::string& error) {
  std::array<unsigned char, 40> fmt{};
  if (size < 16 || !ReadExactly(in, fmt.data(), std::min<std::size_t>(size, fmt.size()))) {
    error = "the WAV format chunk is too short";
    return std::nullopt;
  }
  Format format{Le16(&fmt[0]), Le16(&fmt[2]), static_cast<int>(Le32(&fmt[4])), Le16(&fmt[14])};
  // The extensible format names its real one in the first two bytes of its sub-format GUID.
  if (format.tag == kExtensible) {
    if (size < 40) {
      error = "the WAV extensible format chunk is too short";
      return std::nullopt;
    }
    format.tag = Le16(&fmt[24]);
  }
  if (size > fmt.size()) in.seekg(size - fmt.size(), std::ios::cur);
  return format;
}

bool CountableFrom(const Format& format) {
  switch (format.tag) {
    case kPcm:
      return format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
             format.bitsPerSample == 24 || format.bitsPerSample == 32;
    case kFloat:
      return format.bitsPerSample == 32;
    case kALaw:
    case kMuLaw:
      return format.bitsPerSample == 8;
    default:
      return false;
  }
}

}  // namespace

std::optional<WavFacts> WavHeader::Read(std::istream& in, std::string& error, bool& compressed) {
  compressed = false;
  std::array<unsigned char, 12> riff{};
  if (!ReadExactly(in, riff.data(), riff.size()) || std::memcmp(&riff[0], "RIFF", 4) != 0 ||
      std::memcmp(&riff[8], "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  std::optional<Format> format;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    std::array<unsigned char, 8> head{};
    if (!ReadExactly(in, head.data(), head.size())) break;
    std::uint32_t size = Le32(&head[4]);
    if (std::memcmp(&head[0], "fmt ", 4) == 0) {
      format = ReadFormat(in, size, error);
      if (!format) return std::nullopt;
      // Chunks are padded to an even size.
      if (size & 1) in.seekg(1, std::ios::cur);
    } else if (std::memcmp(&head[0], "data", 4) == 0) {
      if (!format) break;
      if (!CountableFrom(*format)) {
        compressed = true;
        error = "the WAV samples are compressed";
        return std::nullopt;
      }
      if (format->channels <= 0 || format->frequency <= 0) {
        error = "the WAV header has no channels or no sample rate";
        return std::nullopt;
      }
      // A data chunk cut short by the file's end holds what is there, in whole frames.
      std::int64_t bytes = std::min<std::int64_t>(size, Remaining(in));
      std::int64_t frameBytes = std::int64_t(format->bitsPerSample / 8) * format->channels;
      return WavFacts{format->channels, format->frequency, bytes / frameBytes};
    } else {
      in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
    }
    if (!in) break;
  }
  error = format ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
  return std::nullopt;
}

}  // namespace engine
