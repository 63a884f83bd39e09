#include "support/audio_files.h"

#include <stdexcept>

namespace testing_support {
namespace {

void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Bit by bit, on purpose unlike the engine's table-driven version.
std::uint32_t OggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  for (unsigned char byte : page) {
    crc ^= std::uint32_t(byte) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

}  // namespace

std::string WavFile(int channels, int frequency, int frames) {
  return WavFile(channels, frequency,
                 std::vector<std::int16_t>(std::size_t(frames) * std::size_t(channels), 0));
}

std::string WavFile(int channels, int frequency, const std::vector<std::int16_t>& samples) {
  std::uint32_t dataBytes = std::uint32_t(samples.size()) * 2;
  std::string out = "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, std::uint64_t(channels), 2);
  PutLe(out, std::uint64_t(frequency), 4);
  PutLe(out, std::uint64_t(frequency) * std::uint64_t(channels) * 2, 4);
  PutLe(out, std::uint64_t(channels) * 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  for (std::int16_t sample : samples) PutLe(out, std::uint16_t(sample), 2);
  return out;
}

std::string OggPage(std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                    std::uint8_t flags, const std::string& body) {
  std::string lacing;
  std::size_t left = body.size();
  do {
    std::size_t segment = left < 255 ? left : 255;
    lacing.push_back(static_cast<char>(segment));
    left -= segment;
    if (segment < 255) break;
  } while (true);
  if (lacing.size() > 255) throw std::invalid_argument("the body does not fit one Ogg page");
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(static_cast<char>(flags));
  PutLe(page, granule, 8);
  PutLe(page, serial, 4);
  PutLe(page, sequence, 4);
  PutLe(page, 0, 4);
  page.push_back(static_cast<char>(lacing.size()));
  page += lacing;
  page += body;
  std::uint32_t crc = OggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
  return page;
}

std::string VorbisIdHeader(int channels, int frequency) {
  std::string packet = "\x01vorbis";
  PutLe(packet, 0, 4);  // version
  packet.push_back(static_cast<char>(channels));
  PutLe(packet, std::uint64_t(frequency), 4);
  PutLe(packet, 0, 4);                        // maximum bitrate
  PutLe(packet, 128000, 4);                   // nominal bitrate
  PutLe(packet, 0, 4);                        // minimum bitrate
  packet.push_back(static_cast<char>(0xb8));  // block sizes 256 and 2048
  packet.push_back('\x01');                   // framing
  return packet;
}

std::string OggVorbisFile(int channels, int frequency, std::uint64_t frames) {
  constexpr std::uint32_t kSerial = 0x1234abcd;
  return OggPage(kSerial, 0, 0, 0x02, VorbisIdHeader(channels, frequency)) +
         OggPage(kSerial, 1, 0, 0x00, "\x03vorbis comment and setup headers") +
         OggPage(kSerial, 2, frames, 0x04, std::string(300, '\x55'));
}

}  // namespace testing_support
