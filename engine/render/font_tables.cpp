/*
 * Finds how many glyphs a font declares by walking its raw bytes, without opening a face.
 * DirectoryOf locates the face's table directory, and GlyphCount searches it for the wanted table.
 * Every number goes through Read, so a cut-off file ends in nullopt.
 */
#include "engine/render/font_tables.h"

#include <cstddef>
#include <cstdint>

namespace engine::font_tables {
namespace {

constexpr std::uint32_t Tag(const char (&name)[5]) {
  // The first letter lands in the highest byte, as in a big-endian read: "maxp" becomes
  // 0x6D617870.
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// Big-endian numbers, none read past the end.
std::optional<std::uint32_t> Read(std::string_view file, std::size_t at, std::size_t bytes) {
  // Checking the start first keeps the subtraction from wrapping below zero.
  if (at > file.size() || file.size() - at < bytes) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | std::uint8_t(file[at + i]);
  return value;
}

// Where the face's table directory starts: a collection lists the offsets of its faces'.
std::optional<std::size_t> DirectoryOf(std::string_view file, int faceIndex) {
  std::optional<std::uint32_t> tag = Read(file, 0, 4);
  if (!tag || faceIndex < 0) return std::nullopt;
  if (*tag != Tag("ttcf")) return faceIndex == 0 ? std::optional<std::size_t>(0) : std::nullopt;
  std::optional<std::uint32_t> faces = Read(file, 8, 4);
  if (!faces || std::uint32_t(faceIndex) >= *faces) return std::nullopt;
  // Offsets are four bytes each after a 12-byte header, so face 2 has its own at byte 20.
  return Read(file, 12 + 4 * std::size_t(faceIndex), 4);
}

}  // namespace

std::optional<int> GlyphCount(std::string_view file, int faceIndex) {
  std::optional<std::size_t> directory = DirectoryOf(file, faceIndex);
  if (!directory) return std::nullopt;
  std::optional<std::uint32_t> tables = Read(file, *directory + 4, 2);
  if (!tables) return std::nullopt;
  for (std::size_t i = 0; i < *tables; ++i) {
    // Table records are 16 bytes each after a 12-byte header: the third starts 44 bytes into the
    // directory.
    std::size_t record = *directory + 12 + 16 * i;
    std::optional<std::uint32_t> tag = Read(file, record, 4);
    if (!tag) return std::nullopt;
    if (*tag != Tag("maxp")) continue;
    std::optional<std::uint32_t> offset = Read(file, record + 8, 4);
    if (!offset) return std::nullopt;
    // The count follows the table's four-byte version.
    std::optional<std::uint32_t> glyphs = Read(file, std::size_t(*offset) + 4, 2);
    if (!glyphs) return std::nullopt;
    return int(*glyphs);
  }
  return std::nullopt;
}

}  // namespace engine::font_tables
