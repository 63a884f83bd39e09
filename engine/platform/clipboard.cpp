#include "engine/platform/clipboard.h"

#include "engine/core/process_local.h"

namespace engine {
namespace {

Clipboard::Source& CurrentSource() {
  static ProcessLocal<Clipboard::Source> source;
  return *source;
}

// The code point at `at` and its length in bytes; none (and one byte) for a malformed one.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

Decoded Decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead >= 0xF5 || at + length > text.size()) return {0, 1, false};
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 1, false};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and what lies past Unicode are malformed too.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
    return {0, 1, false};
  return {codePoint, length, true};
}

bool BreaksTheLine(char32_t c) {
  return c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

void Clipboard::SetSource(Source source) {
  CurrentSource() = std::move(source);
}

std::string Clipboard::PasteText() {
  const Source& source = CurrentSource();
  if (!source) return {};
  std::string text = source();
  if (text.size() > kMaxBytes) text.resize(kMaxBytes);  // a code point cut here is dropped below
  return OneLine(text);
}

std::string Clipboard::OneLine(std::string_view text) {
  std::string line;
  bool broken = false;
  for (std::size_t at = 0; at < text.size();) {
    Decoded d = Decode(text, at);
    std::string_view bytes = text.substr(at, d.length);
    at += d.length;
    if (!d.valid) continue;
    if (BreaksTheLine(d.codePoint)) {
      broken = true;
      continue;
    }
    if (IsControl(d.codePoint)) continue;
    if (broken && !line.empty() && line.back() != ' ' && d.codePoint != ' ') line += ' ';
    broken = false;
    line += bytes;
  }
  return line;
}

}  // namespace engine
