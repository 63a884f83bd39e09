#include "engine/audio/audio_clip_reader.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "engine/audio/ogg_vorbis_probe.h"
#include "engine/audio/wav_header.h"

namespace engine {
namespace {

std::optional<std::vector<unsigned char>> ReadBytes(std::ifstream& in, std::string& error) {
  in.seekg(0);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return bytes;
}

std::string Magic(std::ifstream& in) {
  char magic[4] = {};
  in.read(magic, sizeof magic);
  std::string read(magic, static_cast<std::size_t>(in.gcount()));
  in.clear();
  return read;
}

// Compressed WAVs (ADPCM) are counted by decoding them whole.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<unsigned char>& bytes,
                                     const std::filesystem::path& file, std::string name,
                                     std::string& error) {
  if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
    error = "the WAV file is too large";
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length)) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes == 0 || spec.freq <= 0) {
    error = "the WAV header has no channels or no sample rate";
    return nullptr;
  }
  return AudioClip::CreateFromFile(std::move(name), file, spec.channels, spec.freq,
                                   static_cast<std::int64_t>(length / frameBytes));
}

std::shared_ptr<AudioClip> ReadWav(std::ifstream& in, const std::filesystem::path& file,
                                   std::string name, std::string& error) {
  in.seekg(0);
  bool compressed = false;
  auto facts = WavHeader::Read(in, error, compressed);
  if (facts) {
    return AudioClip::CreateFromFile(std::move(name), file, facts->channels, facts->frequency,
                                     facts->samples);
  }
  if (!compressed) return nullptr;
  in.clear();
  auto bytes = ReadBytes(in, error);
  return bytes ? DecodeWav(*bytes, file, std::move(name), error) : nullptr;
}

std::shared_ptr<AudioClip> ReadOggVorbis(const std::vector<unsigned char>& bytes,
                                         const std::filesystem::path& file, std::string name,
                                         std::string& error) {
  auto facts = OggVorbisProbe::Read(bytes, error);
  if (!facts) return nullptr;
  return AudioClip::CreateFromFile(std::move(name), file, facts->channels, facts->frequency,
                                   facts->samples);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClipReader::Read(const std::filesystem::path& file,
                                                 std::string name, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return nullptr;
  }
  std::string magic = Magic(in);
  if (magic == "RIFF") return ReadWav(in, file, std::move(name), error);
  if (magic == "OggS") {
    auto bytes = ReadBytes(in, error);
    return bytes ? ReadOggVorbis(*bytes, file, std::move(name), error) : nullptr;
  }
  error = "neither a WAV nor an Ogg file";
  return nullptr;
}

}  // namespace engine
