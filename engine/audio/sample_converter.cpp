#include "engine/audio/sample_converter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
// Silence pushed after the sound so the resampler gives out its last frames; a piece covers
// its reach many times over, and more is never needed.
constexpr int kSilencePieces = 4;

struct StreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
struct WavDeleter {
  void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

std::size_t FrameBytes(const SampleFormat& shape) {
  return std::size_t(SDL_AUDIO_BITSIZE(shape.format) / 8) * std::size_t(shape.channels);
}

// Moves what the stream has ready into the rest of `out`.
bool Drain(SDL_AudioStream* stream, std::vector<std::uint8_t>& out, std::size_t& filled) {
  if (filled == out.size()) return true;
  int got = SDL_AudioStreamGet(stream, out.data() + filled, static_cast<int>(out.size() - filled));
  if (got < 0) return false;
  filled += static_cast<std::size_t>(got);
  return true;
}

bool Pour(SDL_AudioStream* stream, const std::uint8_t* bytes, std::size_t size,
          std::vector<std::uint8_t>& out, std::size_t& filled) {
  return SDL_AudioStreamPut(stream, bytes, static_cast<int>(size)) == 0 &&
         Drain(stream, out, filled);
}

}  // namespace

bool SampleConverter::Convert(const SampleFormat& from, const std::uint8_t* samples,
                              std::size_t bytes, std::vector<std::uint8_t>& out) const {
  std::size_t frameBytes = FrameBytes(from);
  if (frameBytes == 0 || from.frequency <= 0) {
    SDL_SetError("the sound has no channels or no sample rate");
    return false;
  }
  std::uint64_t frames = bytes / frameBytes;
  std::uint64_t deviceBytes = frames * std::uint64_t(device_.frequency) /
                              std::uint64_t(from.frequency) * FrameBytes(device_);
  if (deviceBytes > std::uint64_t(std::numeric_limits<int>::max())) {
    SDL_SetError("the clip is too long to hold in memory");
    return false;
  }
  out.clear();
  if (deviceBytes == 0) return true;
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(SDL_NewAudioStream(
      from.format, static_cast<Uint8>(from.channels), from.frequency, device_.format,
      static_cast<Uint8>(device_.channels), device_.frequency));
  if (!stream) return false;
  out.resize(static_cast<std::size_t>(deviceBytes));
  std::size_t filled = 0;
  std::size_t piece = kPieceBytes / frameBytes * frameBytes;
  std::size_t whole = frames * frameBytes;
  for (std::size_t at = 0; at < whole; at += piece)
    if (!Pour(stream.get(), samples + at, std::min(piece, whole - at), out, filled)) return false;
  Uint8 quiet = SDL_AUDIO_ISSIGNED(from.format) ? 0 : 0x80;
  std::vector<std::uint8_t> silence(piece, quiet);
  for (int i = 0; i < kSilencePieces && filled < out.size(); ++i)
    if (!Pour(stream.get(), silence.data(), silence.size(), out, filled)) return false;
  if (SDL_AudioStreamFlush(stream.get()) != 0 || !Drain(stream.get(), out, filled)) return false;
  if (filled < out.size()) {
    out.resize(filled);
    out.shrink_to_fit();
  }
  return true;
}

bool SampleConverter::Decode(const std::filesystem::path& file,
                             std::vector<std::uint8_t>& out) const {
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (!source) return false;
  char magic[4] = {};
  bool wav = SDL_RWread(source, magic, 1, sizeof magic) == sizeof magic &&
             std::memcmp(magic, "RIFF", sizeof magic) == 0;
  SDL_RWseek(source, 0, RW_SEEK_SET);
  if (wav) {
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &raw, &length)) return false;
    std::unique_ptr<Uint8, WavDeleter> samples(raw);
    return Convert({spec.format, spec.channels, spec.freq}, samples.get(), length, out);
  }
  // Ogg: SDL_mixer decodes and converts it; of its buffer only the sound is kept.
  std::unique_ptr<Mix_Chunk, ChunkDeleter> decoded(Mix_LoadWAV_RW(source, 1));
  if (!decoded) return false;
  out.assign(decoded->abuf, decoded->abuf + decoded->alen);
  return true;
}

}  // namespace engine
