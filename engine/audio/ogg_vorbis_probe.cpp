#include "engine/audio/ogg_vorbis_probe.h"

#include <array>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t kPageHeaderSize = 27;

std::uint32_t ReadLe32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint64_t ReadLe64(const unsigned char* p) {
  return std::uint64_t(ReadLe32(p)) | std::uint64_t(ReadLe32(p + 4)) << 32;
}

// The page checksum of the Ogg container: CRC-32, polynomial 0x04c11db7, unreflected, seed 0.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

struct Page {
  std::uint32_t serial = 0;
  std::uint64_t granule = 0;
  std::span<const unsigned char> body;
};

std::uint32_t PageCrc(std::span<const unsigned char> page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // The checksum field itself counts as zeros.
    unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ CrcTable()[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

// The whole, checksummed page starting at `at`, or none.
std::optional<Page> PageAt(std::span<const unsigned char> bytes, std::size_t at) {
  if (bytes.size() < at + kPageHeaderSize) return std::nullopt;
  const unsigned char* p = bytes.data() + at;
  if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return std::nullopt;
  std::size_t segments = p[26];
  if (bytes.size() < at + kPageHeaderSize + segments) return std::nullopt;
  std::size_t bodySize = 0;
  for (std::size_t i = 0; i < segments; ++i) bodySize += p[kPageHeaderSize + i];
  std::size_t pageSize = kPageHeaderSize + segments + bodySize;
  if (bytes.size() - at < pageSize) return std::nullopt;
  if (PageCrc(bytes.subspan(at, pageSize)) != ReadLe32(p + 22)) return std::nullopt;
  return Page{ReadLe32(p + 14), ReadLe64(p + 6),
              bytes.subspan(at + kPageHeaderSize + segments, bodySize)};
}

// The granule position of the stream's last page that ends a packet: its count of sample frames.
std::optional<std::uint64_t> LastGranule(std::span<const unsigned char> bytes,
                                         std::uint32_t serial) {
  constexpr std::uint64_t kNoPacketEnds = std::numeric_limits<std::uint64_t>::max();
  if (bytes.size() < kPageHeaderSize) return std::nullopt;
  for (std::size_t at = bytes.size() - kPageHeaderSize + 1; at-- > 0;) {
    if (bytes[at] != 'O') continue;
    auto page = PageAt(bytes, at);
    if (page && page->serial == serial && page->granule != kNoPacketEnds) return page->granule;
  }
  return std::nullopt;
}

}  // namespace

std::optional<OggVorbisFacts> OggVorbisProbe::Read(std::span<const unsigned char> bytes,
                                                   std::string& error) {
  auto first = PageAt(bytes, 0);
  if (!first) {
    error = "not an Ogg stream";
    return std::nullopt;
  }
  const auto& id = first->body;
  if (id.size() < 16 || id[0] != 1 || std::memcmp(id.data() + 1, "vorbis", 6) != 0) {
    error = "the Ogg stream is not Vorbis";
    return std::nullopt;
  }
  OggVorbisFacts facts;
  facts.channels = id[11];
  std::uint32_t rate = ReadLe32(id.data() + 12);
  if (facts.channels == 0 || rate == 0 || rate > std::uint32_t(std::numeric_limits<int>::max())) {
    error = "the Vorbis header has no channels or no sample rate";
    return std::nullopt;
  }
  facts.frequency = static_cast<int>(rate);
  auto granule = LastGranule(bytes, first->serial);
  if (!granule || *granule > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
    error = "the Ogg stream has no readable last page";
    return std::nullopt;
  }
  facts.samples = static_cast<std::int64_t>(*granule);
  return facts;
}

}  // namespace engine
