#include "membership/cloudsave/canonical_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_error.h"
#include "membership/cloudsave/cloud_text.h"

namespace CanonicalJson {
namespace {

using Value = nlohmann::ordered_json;

template <typename Number>
void AppendNumber(std::string& out, Number number) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

// Shortest text that reads back as the same double; a whole number gets ".0" so that it stays
// non-integral when read again ("2" -> "2.0"; "1e+20" already says it).
void AppendDouble(std::string& out, double number) {
  if (!std::isfinite(number))
    throw engine::json::JsonError("cannot write a non-finite number as JSON");
  const std::size_t start = out.size();
  AppendNumber(out, number);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void AppendUnicodeEscape(std::string& out, char32_t code) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
}

void AppendAsciiEscape(std::string& out, unsigned char c) {
  static constexpr std::pair<char, char> kShortForms[] = {
      {'"', '"'}, {'\\', '\\'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'}, {'\r', 'r'}};
  for (auto [raw, letter] : kShortForms) {
    if (c == static_cast<unsigned char>(raw)) {
      out += '\\';
      out += letter;
      return;
    }
  }
  AppendUnicodeEscape(out, c);
}

bool IsPlainAscii(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Next line and the two Unicode line breaks break JavaScript string literals and some readers.
bool IsEscapedLineBreak(char32_t code) {
  return code == 0x85 || code == 0x2028 || code == 0x2029;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;  // start of the bytes not written yet
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (IsPlainAscii(c)) {
      ++at;
      continue;
    }
    std::size_t length = 1;
    char32_t code = c;
    if (c >= 0x80 && !CloudText::DecodeAt(text, at, code, length)) {
      throw engine::json::JsonError("cannot write text that is not UTF-8 as JSON");
    }
    if (c < 0x80 || IsEscapedLineBreak(code)) {
      out.append(text.substr(run, at - run));
      if (c < 0x80) {
        AppendAsciiEscape(out, c);
      } else {
        AppendUnicodeEscape(out, code);
      }
      run = at + length;
    }
    at += length;
  }
  out.append(text.substr(run));
  out += '"';
}

void AppendValue(std::string& out, const Value& value);

void AppendObject(std::string& out, const Value& object) {
  using Member = const Value::object_t::value_type*;
  const auto& members = object.get_ref<const Value::object_t&>();
  std::vector<Member> sorted;
  sorted.reserve(members.size());
  for (const auto& member : members) sorted.push_back(&member);
  std::sort(sorted.begin(), sorted.end(),
            [](Member a, Member b) { return CloudText::Utf16Less(a->first, b->first); });
  out += '{';
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) out += ',';
    AppendString(out, sorted[i]->first);
    out += ':';
    AppendValue(out, sorted[i]->second);
  }
  out += '}';
}

void AppendArray(std::string& out, const Value& array) {
  out += '[';
  bool first = true;
  for (const Value& element : array) {
    if (!first) out += ',';
    first = false;
    AppendValue(out, element);
  }
  out += ']';
}

void AppendValue(std::string& out, const Value& value) {
  using Type = Value::value_t;
  switch (value.type()) {
    case Type::object:
      AppendObject(out, value);
      return;
    case Type::array:
      AppendArray(out, value);
      return;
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
      AppendDouble(out, value.get<double>());
      return;
    case Type::null:
      out += "null";
      return;
    case Type::binary:
    case Type::discarded:
      break;
  }
  throw engine::json::JsonError("cannot write a binary or discarded value as JSON");
}

}  // namespace

std::string Write(const Value& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

}  // namespace CanonicalJson
