#include "membership/cloudsave/cloud_json_reader.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"

namespace CloudJsonReader {
namespace {

using engine::json::JsonError;

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsStructural(char c) {
  return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsJsonSpace(text[at])) ++at;
  return at;
}

// The index after the closing quote of the string opening at `at`, or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  for (++at; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '"') {
      return at + 1;
    }
  }
  return std::string_view::npos;
}

// nlohmann reads an integer literal beyond 64 bits as a double, which would make a count or a
// sequence silently inexact.
void RefuseWideInteger(std::string_view number) {
  if (number.find_first_of(".eE") != std::string_view::npos) return;
  const bool negative = number.starts_with('-');
  const std::string_view digits = number.substr(negative ? 1 : 0);
  if (digits.size() < 19) return;
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const bool fits = error == std::errc() && (!negative || magnitude <= std::uint64_t{1} << 63) &&
                    end == digits.data() + digits.size();
  if (!fits)
    throw JsonError("invalid JSON: an integer outside 64 bits: " +
                    std::string(number.substr(0, 40)));
}

// The index after the value that opens at `at` (an object or array), or npos when it is never
// closed. Integer literals are checked on the way; everything else is left to the strict reader.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  int depth = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = StringEnd(text, at);
      if (at == std::string_view::npos) return at;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = at;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      RefuseWideInteger(text.substr(at, end - at));
      at = end;
      continue;
    }
    ++at;
    if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

LeadingObject ReadLeadingObject(std::string_view text, int maxDepth) {
  const std::size_t start = SkipSpace(text, 0);
  if (start == text.size() || text[start] != '{') {
    throw JsonError("invalid JSON: the text does not start with an object");
  }
  const std::size_t end = ValueEnd(text, start);
  if (end == std::string_view::npos) {
    engine::json::ParseStrict(text, maxDepth);  // reports where the text goes wrong
    throw JsonError("invalid JSON: the object is never closed");
  }
  return {engine::json::ParseStrict(text.substr(0, end), maxDepth), text.substr(end)};
}

bool HoldsAnotherToken(std::string_view rest) {
  const std::size_t at = SkipSpace(rest, 0);
  if (at == rest.size()) return false;
  if (IsStructural(rest[at])) return true;
  std::size_t end = at;
  if (rest[at] == '"') {
    end = StringEnd(rest, at);
    if (end == std::string_view::npos) end = rest.size();
  } else {
    while (end < rest.size() && !IsJsonSpace(rest[end]) && !IsStructural(rest[end]) &&
           rest[end] != '"') {
      ++end;
    }
  }
  engine::json::ParseStrict(rest.substr(at, end - at));  // throws for text that is no token
  return true;
}

}  // namespace CloudJsonReader
