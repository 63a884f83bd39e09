#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Bytes of a 16-bit PCM WAV file holding `frames` frames of silence.
std::string WavFile(int channels, int frequency, int frames);
// Bytes of a 16-bit PCM WAV file holding the interleaved `samples`.
std::string WavFile(int channels, int frequency, const std::vector<std::int16_t>& samples);

// One Ogg page around `body`, with its checksum.
std::string OggPage(std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                    std::uint8_t flags, const std::string& body);
// The Vorbis identification packet.
std::string VorbisIdHeader(int channels, int frequency);
// A small Ogg Vorbis stream: identification page, a page of other headers, and an audio page
// whose granule position is `frames`. Its audio is not decodable; only its structure is real.
std::string OggVorbisFile(int channels, int frequency, std::uint64_t frames);

}  // namespace testing_support
