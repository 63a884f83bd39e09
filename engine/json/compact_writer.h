#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine::json {

// How floating-point members are written: as the shortest text that reads back to the same
// 32-bit float, or to the same double.
enum class FloatStyle { Float32, Float64 };

// Writes a value with no whitespace and object members in their stored order. Whole floating
// numbers keep a decimal point (2.0), so a float stays a float when read again. Throws JsonError
// for a non-finite number or a string that is not valid UTF-8.
std::string WriteCompact(const nlohmann::ordered_json& value, FloatStyle style);

}  // namespace engine::json
