#include "engine/json/compact_writer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/json/float32.h"
#include "engine/json/json_error.h"

namespace engine::json {
namespace {

template <typename Number>
void AppendNumber(std::string& out, Number number) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

// A whole number gets ".0" so that it reads back as a float: "2" -> "2.0", "1e+20" -> "1.0e+20".
void AppendShortestFloat(std::string& out, double value, FloatStyle style) {
  if (!std::isfinite(value) || (style == FloatStyle::Float32 && !FitsFloat32(value))) {
    throw JsonError("cannot write a non-finite number as JSON");
  }
  std::size_t start = out.size();
  if (style == FloatStyle::Float32) {
    AppendNumber(out, static_cast<float>(value));
  } else {
    AppendNumber(out, value);
  }
  std::string_view written(out.data() + start, out.size() - start);
  if (written.find('.') != std::string_view::npos) return;
  std::size_t exponent = written.find('e');
  if (exponent == std::string_view::npos) {
    out += ".0";
  } else {
    out.insert(start + exponent, ".0");
  }
}

void AppendString(std::string& out, const std::string& text) {
  try {
    out += nlohmann::ordered_json(text).dump();
  } catch (const nlohmann::json::type_error& error) {
    throw JsonError(std::string("cannot write text as JSON: ") + error.what());
  }
}

void AppendValue(std::string& out, const nlohmann::ordered_json& value, FloatStyle style) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, member, style);
      }
      out += '}';
      return;
    }
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element, style);
      }
      out += ']';
      return;
    }
    case Type::string:
      AppendString(out, value.get_ref<const std::string&>());
      return;
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::number_integer:
      AppendNumber(out, value.get<std::int64_t>());
      return;
    case Type::number_unsigned:
      AppendNumber(out, value.get<std::uint64_t>());
      return;
    case Type::number_float:
      AppendShortestFloat(out, value.get<double>(), style);
      return;
    case Type::null:
      out += "null";
      return;
    case Type::binary:
    case Type::discarded:
      break;
  }
  throw JsonError("cannot write a binary or discarded value as JSON");
}

}  // namespace

std::string WriteCompact(const nlohmann::ordered_json& value, FloatStyle style) {
  std::string out;
  AppendValue(out, value, style);
  return out;
}

}  // namespace engine::json
