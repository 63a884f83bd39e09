#pragma once

#include <optional>
#include <string_view>

namespace engine::font_tables {

// The number of glyphs face `faceIndex` of a TrueType or OpenType file (or collection of them)
// declares in its "maxp" table, read from the file's bytes; nullopt when they hold no such face.
std::optional<int> GlyphCount(std::string_view file, int faceIndex);

}  // namespace engine::font_tables
