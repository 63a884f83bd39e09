#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

// Reads the cloud save's stored text: one JSON object at the front, read strictly (no repeated
// keys, bounded nesting, no NUL) and with every integer literal inside 64 bits, so that an
// integer never turns into a floating-point number on the way in. Throws
// engine::json::JsonError.
namespace CloudJsonReader {

struct LeadingObject {
  nlohmann::ordered_json object;
  std::string_view rest;  // the text after the object's closing brace
};

LeadingObject ReadLeadingObject(std::string_view text, int maxDepth);

// Whether `rest` holds another JSON token; false for white space only. Throws JsonError when
// what follows is not JSON at all.
bool HoldsAnotherToken(std::string_view rest);

}  // namespace CloudJsonReader
