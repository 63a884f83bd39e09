#include "engine/uitk/utf_text.h"

namespace engine::uitk {
namespace {

bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t UtfText::Next(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && Continuation(text[at])) ++at;
  return at;
}

std::size_t UtfText::Previous(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(text[at])) --at;
  return at;
}

int UtfText::Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t at = 0; at < text.size(); at = Next(text, at))
    units += static_cast<unsigned char>(text[at]) >= 0xF0 ? 2 : 1;
  return units;
}

std::string_view UtfText::PrefixWithin(std::string_view text, int units) {
  std::size_t at = 0;
  int used = 0;
  while (at < text.size()) {
    int size = static_cast<unsigned char>(text[at]) >= 0xF0 ? 2 : 1;
    if (used + size > units) break;
    used += size;
    at = Next(text, at);
  }
  return text.substr(0, at);
}

int UtfText::CodePoints(std::string_view text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); at = Next(text, at)) ++count;
  return count;
}

}  // namespace engine::uitk
