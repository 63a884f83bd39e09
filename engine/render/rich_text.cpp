#include "engine/render/rich_text.h"

#include <charconv>

namespace engine {
namespace {

std::optional<int> ParseSize(std::string_view value) {
  int size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (error != std::errc() || end != value.data() + value.size() || size <= 0) return std::nullopt;
  return size;
}

std::optional<Color> ParseColor(std::string_view value) {
  if (value.empty() || value.front() != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  unsigned bits = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bits, 16);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (value.size() == 6) return Color::Hex(bits);
  return Color::Hex(bits >> 8, static_cast<float>(bits & 0xff) / 255.0f);
}

class Parser {
 public:
  std::vector<StyledSpan> Run(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t close = text[at] == '<' ? text.find('>', at) : std::string_view::npos;
      if (close != std::string_view::npos && Apply(text.substr(at + 1, close - at - 1))) {
        at = close + 1;
        continue;
      }
      current_.push_back(text[at]);
      ++at;
    }
    FlushSpan();
    return std::move(spans_);
  }

 private:
  // Applies one tag's body ("size=40", "/color"); false when it is not markup.
  bool Apply(std::string_view tag) {
    if (tag == "/size") {
      if (sizes_.empty()) return false;
      FlushSpan();
      sizes_.pop_back();
      return true;
    }
    if (tag == "/color") {
      if (colors_.empty()) return false;
      FlushSpan();
      colors_.pop_back();
      return true;
    }
    if (tag.starts_with("size=")) {
      std::optional<int> size = ParseSize(tag.substr(5));
      if (!size) return false;
      FlushSpan();
      sizes_.push_back(*size);
      return true;
    }
    if (tag.starts_with("color=")) {
      std::optional<Color> color = ParseColor(tag.substr(6));
      if (!color) return false;
      FlushSpan();
      colors_.push_back(*color);
      return true;
    }
    return false;
  }

  void FlushSpan() {
    if (current_.empty()) return;
    StyledSpan span{std::move(current_), std::nullopt, std::nullopt};
    if (!sizes_.empty()) span.size = sizes_.back();
    if (!colors_.empty()) span.color = colors_.back();
    spans_.push_back(std::move(span));
    current_.clear();
  }

  std::vector<StyledSpan> spans_;
  std::string current_;
  std::vector<int> sizes_;
  std::vector<Color> colors_;
};

}  // namespace

std::vector<StyledSpan> RichText::Parse(std::string_view text) {
  return Parser().Run(text);
}

}  // namespace engine
