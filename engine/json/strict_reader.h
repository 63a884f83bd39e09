#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// Parses a whole JSON text, refusing what a lenient reader would let through: syntax errors,
// anything but white space after the value, a NUL byte anywhere, a key repeated within one object
// and nesting deeper than maxDepth (arrays and objects both count; a flat object has depth 1).
// An integer literal beyond 64 bits is read as an infinity of its sign, which fits no number a
// reader takes and cannot be written back, instead of as the float nlohmann would make of it.
// Takes time linear in the text's length. Throws JsonError.
nlohmann::ordered_json ParseStrict(std::string_view text, int maxDepth = 64);

}  // namespace engine::json
