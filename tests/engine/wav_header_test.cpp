#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/wav_header.h"

namespace {

using engine::WavFacts;
using engine::WavHeader;

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutChunk(std::string& out, const char* id, const std::string& body) {
  out += id;
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() & 1) out += '\0';
}

enum class Layout { Plain, Extensible };

struct WavShape {
  const char* what;
  std::uint16_t tag;
  int channels;
  int frequency;
  int bits;
  int frames;
  Layout layout = Layout::Plain;
  // A chunk of this many bytes (odd ones padded) before the format and one before the data.
  int otherChunkBytes = 0;
  // Bytes of sample data the file ends early by, though the data chunk's size says more.
  int cutBytes = 0;
};

std::string WavBytes(const WavShape& shape) {
  const int blockAlign = shape.channels * shape.bits / 8;
  std::string fmt;
  Put16(fmt, shape.layout == Layout::Extensible ? 0xFFFE : shape.tag);
  Put16(fmt, static_cast<std::uint16_t>(shape.channels));
  Put32(fmt, static_cast<std::uint32_t>(shape.frequency));
  Put32(fmt, static_cast<std::uint32_t>(shape.frequency * blockAlign));
  Put16(fmt, static_cast<std::uint16_t>(blockAlign));
  Put16(fmt, static_cast<std::uint16_t>(shape.bits));
  if (shape.layout == Layout::Extensible) {
    Put16(fmt, 22);
    Put16(fmt, static_cast<std::uint16_t>(shape.bits));
    Put32(fmt, shape.channels == 1 ? 0x4 : 0x3);
    Put16(fmt, shape.tag);
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  std::string other(static_cast<std::size_t>(shape.otherChunkBytes), 'x');
  if (shape.otherChunkBytes) PutChunk(body, "LIST", other);
  PutChunk(body, "fmt ", fmt);
  if (shape.otherChunkBytes) PutChunk(body, "junk", other);
  std::string samples(static_cast<std::size_t>(shape.frames * blockAlign), '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i * 7);
  PutChunk(body, "data", samples);
  if (samples.size() & 1) body.pop_back();
  body.resize(body.size() - static_cast<std::size_t>(shape.cutBytes));
  std::string file = "RIFF";
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

// The frames SDL counts when it decodes the whole file.
std::int64_t FramesSdlDecodes(const std::string& bytes, int& channels, int& frequency) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length)) return -1;
  SDL_FreeWAV(buffer);
  channels = spec.channels;
  frequency = spec.freq;
  return length / (SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
}

// Counts the bytes taken out of it, to show the samples are passed over.
class CountingBuffer : public std::stringbuf {
 public:
  explicit CountingBuffer(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}
  std::streamsize taken = 0;

 protected:
  std::streamsize xsgetn(char* out, std::streamsize count) override {
    std::streamsize got = std::stringbuf::xsgetn(out, count);
    taken += got;
    return got;
  }
};

TEST(WavHeaderTest, CountsTheFramesSdlDecodes) {
  const WavShape shapes[] = {
      {"16-bit mono", 0x0001, 1, 22050, 16, 1000},
      {"16-bit stereo", 0x0001, 2, 44100, 16, 777},
      {"8-bit mono, odd data size", 0x0001, 1, 8000, 8, 333},
      {"24-bit stereo", 0x0001, 2, 48000, 24, 500},
      {"32-bit integer", 0x0001, 2, 44100, 32, 400},
      {"32-bit float", 0x0003, 2, 44100, 32, 321},
      {"extensible 16-bit", 0x0001, 2, 44100, 16, 640, Layout::Extensible},
      {"extensible float", 0x0003, 1, 32000, 32, 99, Layout::Extensible},
      {"mu-law", 0x0007, 1, 8000, 8, 250},
      {"A-law", 0x0006, 2, 8000, 8, 250},
      {"odd chunks before format and data", 0x0001, 2, 22050, 16, 300, Layout::Plain, 7},
      {"data cut mid-frame by the file's end", 0x0001, 2, 22050, 16, 300, Layout::Plain, 0, 403},
  };
  for (const WavShape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    std::string bytes = WavBytes(shape);
    int sdlChannels = 0, sdlFrequency = 0;
    std::int64_t sdlFrames = FramesSdlDecodes(bytes, sdlChannels, sdlFrequency);
    ASSERT_GE(sdlFrames, 0) << SDL_GetError();
    std::istringstream in(bytes);
    std::string error;
    bool compressed = true;
    auto facts = WavHeader::Read(in, error, compressed);
    ASSERT_TRUE(facts) << error;
    EXPECT_FALSE(compressed);
    EXPECT_EQ(facts->samples, sdlFrames);
    EXPECT_EQ(facts->channels, sdlChannels);
    EXPECT_EQ(facts->frequency, sdlFrequency);
  }
}

TEST(WavHeaderTest, ReadsOnlyTheHeadersOfALongPiece) {
  // Two minutes of CD-quality stereo.
  std::string bytes = WavBytes({"long", 0x0001, 2, 44100, 16, 44100 * 120});
  CountingBuffer buffer(bytes);
  std::istream in(&buffer);
  std::string error;
  bool compressed = false;
  auto facts = WavHeader::Read(in, error, compressed);
  ASSERT_TRUE(facts) << error;
  EXPECT_EQ(facts->samples, 44100 * 120);
  EXPECT_LT(buffer.taken, 100);
}

TEST(WavHeaderTest, CompressedSamplesAreLeftToTheDecoder) {
  std::string bytes = WavBytes({"IMA ADPCM", 0x0011, 1, 22050, 4, 1000});
  std::istringstream in(bytes);
  std::string error;
  bool compressed = false;
  EXPECT_FALSE(WavHeader::Read(in, error, compressed));
  EXPECT_TRUE(compressed);
}

TEST(WavHeaderTest, RefusesWhatIsNoUsableWav) {
  std::string good = WavBytes({"good", 0x0001, 1, 22050, 16, 10});
  std::string noFormat = good;
  noFormat.replace(12, 4, "fmx ");
  std::string noData = good;
  noData.replace(good.find("data"), 4, "dat_");
  std::string noChannels = good;
  noChannels[22] = noChannels[23] = '\0';
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a RIFF WAVE file"},
      {"another RIFF", "RIFF\x04\x00\x00\x00" "AVI ", "not a RIFF WAVE file"},
      {"no format chunk", noFormat, "no format chunk"},
      {"no data chunk", noData, "no data chunk"},
      {"no channels", noChannels, "no channels"},
      {"format chunk cut short", good.substr(0, 30), "too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.bytes);
    std::string error;
    bool compressed = true;
    EXPECT_FALSE(WavHeader::Read(in, error, compressed));
    EXPECT_FALSE(compressed);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
