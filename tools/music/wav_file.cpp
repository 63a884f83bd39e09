/*
 * Builds the whole WAV image in memory, then writes it to disk in one go. The Put helpers append
 * integers low byte first, whatever the host's byte order. Sizes come from the sample count up
 * front, so no header field is patched later.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace music {
namespace {

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutU16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<double>& samples,
              int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string bytes = "RIFF";
  // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples.
  PutU32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, 1);  // mono
  PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
  PutU32(bytes, static_cast<std::uint32_t>(sampleRate * 2));
  PutU16(bytes, 2);
  PutU16(bytes, 16);
  bytes += "data";
  PutU32(bytes, dataBytes);
  for (double sample : samples) {
    const double scaled = std::round(std::clamp(sample, -1.0, 1.0) * 32767.0);
    // Going through int16_t keeps the sign: -1.0 becomes -32767, stored as 01 80.
    PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
  }

  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches late write errors.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, file);
}

}  // namespace music
