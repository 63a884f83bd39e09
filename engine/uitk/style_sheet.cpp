#include "engine/uitk/style_sheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/platform/file_system.h"
#include "engine/platform/resources.h"

namespace engine::uitk {
namespace {

// A theme is a page of rules; anything far larger is not one.
constexpr std::size_t kMaxSheetBytes = 1 << 20;

std::string_view Trim(std::string_view text) {
  const char* kSpace = " \t\r\n";
  std::size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(kSpace);
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t begin = text.find_first_not_of(" \t\r\n", at);
    if (begin == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return words;
}

float Number(std::string_view text) {
  float value = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
  return value;
}

Length ParseLength(std::string_view text) {
  if (text == "auto") return Length::Auto();
  if (text.ends_with("px")) return Length::Px(Number(text.substr(0, text.size() - 2)));
  if (text.ends_with('%')) return Length::Percent(Number(text.substr(0, text.size() - 1)));
  if (text == "0") return Length::Px(0);
  throw std::invalid_argument("\"" + std::string(text) + "\" is not a length (px, % or auto)");
}

float ParsePixels(std::string_view text) {
  Length length = ParseLength(text);
  if (length.unit != Length::Unit::Px) throw std::invalid_argument("expects pixels");
  return length.value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(std::string("\"") + c + "\" is not a hex digit");
}

Color ParseColor(std::string_view text) {
  static const std::map<std::string_view, Color> kNamed = {
      {"white", Color::White()}, {"black", Color::Black()}, {"transparent", Color::Clear()}};
  if (auto named = kNamed.find(text); named != kNamed.end()) return named->second;
  if (text.starts_with('#')) {
    std::string_view hex = text.substr(1);
    auto channel = [&](int i, int width) {
      int value = width == 1 ? HexDigit(hex[i]) * 17 : HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]);
      return value / 255.0f;
    };
    if (hex.size() == 3 || hex.size() == 4) {
      return {channel(0, 1), channel(1, 1), channel(2, 1), hex.size() == 4 ? channel(3, 1) : 1.0f};
    }
    if (hex.size() == 6 || hex.size() == 8) {
      return {channel(0, 2), channel(2, 2), channel(4, 2), hex.size() == 8 ? channel(6, 2) : 1.0f};
    }
  } else if (text.starts_with("rgba(") && text.ends_with(')')) {
    std::string inner(text.substr(5, text.size() - 6));
    std::vector<float> values;
    for (std::size_t at = 0; at <= inner.size();) {
      std::size_t comma = inner.find(',', at);
      if (comma == std::string::npos) comma = inner.size();
      values.push_back(Number(Trim(std::string_view(inner).substr(at, comma - at))));
      at = comma + 1;
    }
    if (values.size() == 4)
      return {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3]};
  }
  throw std::invalid_argument("\"" + std::string(text) + "\" is not a colour");
}

template <class E>
E ParseKeyword(std::string_view text, const std::map<std::string_view, E>& words) {
  auto found = words.find(text);
  if (found == words.end()) throw std::invalid_argument("\"" + std::string(text) + "\" is not allowed here");
  return found->second;
}

const std::map<std::string_view, Align> kAligns = {{"auto", Align::Auto},
                                                   {"flex-start", Align::FlexStart},
                                                   {"center", Align::Center},
                                                   {"flex-end", Align::FlexEnd},
                                                   {"stretch", Align::Stretch}};

// One to four values in CSS's top, right, bottom, left shorthand order.
template <class T>
void SetEdges(std::array<std::optional<T>, 4>& edges, std::string_view value,
              const std::function<T(std::string_view)>& parse) {
  std::vector<std::string_view> words = Words(value);
  if (words.empty() || words.size() > 4) throw std::invalid_argument("expects 1 to 4 values");
  std::vector<T> v;
  for (std::string_view word : words) v.push_back(parse(word));
  static constexpr int kFrom[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  for (int i = 0; i < 4; ++i) edges[i] = v[kFrom[v.size() - 1][i]];
}

using Setter = std::function<void(Style&, std::string_view)>;

std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

const std::map<std::string_view, Setter>& Setters() {
  static const std::map<std::string_view, Setter> kSetters = [] {
    std::map<std::string_view, Setter> s;
    s["flex-direction"] = [](Style& st, std::string_view v) {
      st.flexDirection = ParseKeyword<FlexDirection>(
          v, {{"row", FlexDirection::Row}, {"row-reverse", FlexDirection::RowReverse},
              {"column", FlexDirection::Column}, {"column-reverse", FlexDirection::ColumnReverse}});
    };
    s["flex-wrap"] = [](Style& st, std::string_view v) {
      st.flexWrap = ParseKeyword<FlexWrap>(v, {{"nowrap", FlexWrap::NoWrap}, {"wrap", FlexWrap::Wrap}});
    };
    s["flex-grow"] = [](Style& st, std::string_view v) { st.flexGrow = Number(v); };
    s["flex-shrink"] = [](Style& st, std::string_view v) { st.flexShrink = Number(v); };
    s["flex-basis"] = [](Style& st, std::string_view v) { st.flexBasis = ParseLength(v); };
    s["flex"] = [](Style& st, std::string_view v) {
      std::vector<std::string_view> words = Words(v);
      if (words.empty() || words.size() > 3) throw std::invalid_argument("expects 1 to 3 values");
      st.flexGrow = Number(words[0]);
      st.flexShrink = words.size() > 1 ? Number(words[1]) : 1.0f;
      st.flexBasis = words.size() > 2 ? ParseLength(words[2]) : Length::Px(0);
    };
    s["align-items"] = [](Style& st, std::string_view v) { st.alignItems = ParseKeyword(v, kAligns); };
    s["align-self"] = [](Style& st, std::string_view v) { st.alignSelf = ParseKeyword(v, kAligns); };
    s["align-content"] = [](Style& st, std::string_view v) { st.alignContent = ParseKeyword(v, kAligns); };
    s["justify-content"] = [](Style& st, std::string_view v) {
      st.justifyContent = ParseKeyword<Justify>(
          v, {{"flex-start", Justify::FlexStart}, {"center", Justify::Center},
              {"flex-end", Justify::FlexEnd}, {"space-between", Justify::SpaceBetween},
              {"space-around", Justify::SpaceAround}, {"space-evenly", Justify::SpaceEvenly}});
    };
    s["position"] = [](Style& st, std::string_view v) {
      st.position = ParseKeyword<Position>(v, {{"relative", Position::Relative}, {"absolute", Position::Absolute}});
    };
    const char* kEdgeNames[4] = {"top", "right", "bottom", "left"};
    for (int i = 0; i < 4; ++i) {
      s[kEdgeNames[i]] = [i](Style& st, std::string_view v) { st.inset[i] = ParseLength(v); };
    }
    static const std::string kMarginNames[4] = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
    static const std::string kPaddingNames[4] = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
    static const std::string kBorderNames[4] = {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"};
    static const std::string kRadiusNames[4] = {"border-top-left-radius", "border-top-right-radius", "border-bottom-right-radius", "border-bottom-left-radius"};
    for (int i = 0; i < 4; ++i) {
      s[kMarginNames[i]] = [i](Style& st, std::string_view v) { st.margin[i] = ParseLength(v); };
      s[kPaddingNames[i]] = [i](Style& st, std::string_view v) { st.padding[i] = ParseLength(v); };
      s[kBorderNames[i]] = [i](Style& st, std::string_view v) { st.borderWidth[i] = ParsePixels(v); };
      s[kRadiusNames[i]] = [i](Style& st, std::string_view v) { st.borderRadius[i] = ParsePixels(v); };
    }
    s["margin"] = [](Style& st, std::string_view v) { SetEdges<Length>(st.margin, v, ParseLength); };
    s["padding"] = [](Style& st, std::string_view v) { SetEdges<Length>(st.padding, v, ParseLength); };
    s["border-width"] = [](Style& st, std::string_view v) { SetEdges<float>(st.borderWidth, v, ParsePixels); };
    s["border-radius"] = [](Style& st, std::string_view v) { SetEdges<float>(st.borderRadius, v, ParsePixels); };
    s["border-color"] = [](Style& st, std::string_view v) { st.borderColor = ParseColor(v); };
    s["width"] = [](Style& st, std::string_view v) { st.width = ParseLength(v); };
    s["height"] = [](Style& st, std::string_view v) { st.height = ParseLength(v); };
    s["min-width"] = [](Style& st, std::string_view v) { st.minWidth = ParseLength(v); };
    s["min-height"] = [](Style& st, std::string_view v) { st.minHeight = ParseLength(v); };
    s["max-width"] = [](Style& st, std::string_view v) { st.maxWidth = ParseLength(v); };
    s["max-height"] = [](Style& st, std::string_view v) { st.maxHeight = ParseLength(v); };
    s["background-color"] = [](Style& st, std::string_view v) { st.backgroundColor = ParseColor(v); };
    s["color"] = [](Style& st, std::string_view v) { st.color = ParseColor(v); };
    s["opacity"] = [](Style& st, std::string_view v) { st.opacity = std::clamp(Number(v), 0.0f, 1.0f); };
    s["font"] = [](Style& st, std::string_view v) { st.fontPath = Unquoted(v); };
    s["font-size"] = [](Style& st, std::string_view v) { st.fontSize = ParsePixels(v); };
    s["text-overflow"] = [](Style& st, std::string_view v) {
      st.textOverflow = ParseKeyword<TextOverflow>(v, {{"clip", TextOverflow::Clip}, {"ellipsis", TextOverflow::Ellipsis}});
    };
    s["white-space"] = [](Style& st, std::string_view v) {
      st.whiteSpace = ParseKeyword<WhiteSpace>(v, {{"normal", WhiteSpace::Normal}, {"nowrap", WhiteSpace::NoWrap}});
    };
    s["text-align"] = [](Style& st, std::string_view v) {
      st.textAlign = ParseKeyword<TextAnchor>(
          v, {{"upper-left", TextAnchor::UpperLeft}, {"upper-center", TextAnchor::UpperCenter},
              {"upper-right", TextAnchor::UpperRight}, {"middle-left", TextAnchor::MiddleLeft},
              {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
              {"lower-left", TextAnchor::LowerLeft}, {"lower-center", TextAnchor::LowerCenter},
              {"lower-right", TextAnchor::LowerRight}});
    };
    s["display"] = [](Style& st, std::string_view v) {
      st.display = ParseKeyword<Display>(v, {{"flex", Display::Flex}, {"none", Display::None}});
    };
    s["picking-mode"] = [](Style& st, std::string_view v) {
      st.picking = ParseKeyword<Picking>(v, {{"position", Picking::Position}, {"ignore", Picking::Ignore}});
    };
    s["overflow"] = [](Style& st, std::string_view v) {
      st.overflow = ParseKeyword<Overflow>(v, {{"visible", Overflow::Visible}, {"hidden", Overflow::Hidden}});
    };
    return s;
  }();
  return kSetters;
}

bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads the text after `*at` that makes an identifier.
std::string Ident(std::string_view text, std::size_t& at) {
  std::size_t begin = at;
  while (at < text.size() && IsIdentChar(text[at])) ++at;
  if (at == begin) throw std::invalid_argument("a name is missing in \"" + std::string(text) + "\"");
  return std::string(text.substr(begin, at - begin));
}

Selector ParseSelector(std::string_view text) {
  std::vector<SelectorPart> parts;
  SelectorPart::Combinator next = SelectorPart::Combinator::None;
  std::size_t at = 0;
  while (at < text.size()) {
    char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (next == SelectorPart::Combinator::None && !parts.empty()) next = SelectorPart::Combinator::Descendant;
      ++at;
      continue;
    }
    if (c == '>') {
      if (parts.empty()) throw std::invalid_argument("\">\" has nothing before it");
      next = SelectorPart::Combinator::Child;
      ++at;
      continue;
    }
    SelectorPart part;
    part.combinator = parts.empty() ? SelectorPart::Combinator::None : next;
    if (c == '*') {
      part.type = "*";
      ++at;
    } else if (IsIdentChar(c)) {
      part.type = Ident(text, at);
    }
    while (at < text.size() && (text[at] == '.' || text[at] == '#' || text[at] == ':')) {
      char kind = text[at++];
      std::string ident = Ident(text, at);
      if (kind == '.') part.classes.push_back(ident);
      else if (kind == '#') part.name = ident;
      else part.states.push_back(ident);
    }
    if (part.type.empty() && part.name.empty() && part.classes.empty() && part.states.empty())
      throw std::invalid_argument("unexpected \"" + std::string(1, c) + "\" in a selector");
    parts.push_back(std::move(part));
    next = SelectorPart::Combinator::None;
  }
  if (parts.empty()) throw std::invalid_argument("a selector is empty");
  if (next == SelectorPart::Combinator::Child) throw std::invalid_argument("\">\" has nothing after it");
  return Selector(std::move(parts));
}

// The sheet without comments, each comment replaced by spaces so that line numbers stay.
std::string WithoutComments(std::string_view text, const std::string& file) {
  std::string out(text);
  for (std::size_t at = out.find("/*"); at != std::string::npos; at = out.find("/*", at)) {
    std::size_t end = out.find("*/", at + 2);
    if (end == std::string::npos) {
      int line = 1 + static_cast<int>(std::count(out.begin(), out.begin() + at, '\n'));
      throw StyleSheetError(file, line, "", "a comment is not closed");
    }
    for (std::size_t i = at; i < end + 2; ++i)
      if (out[i] != '\n') out[i] = ' ';
    at = end + 2;
  }
  return out;
}

}  // namespace

StyleSheetError::StyleSheetError(std::string file, int line, std::string property,
                                 const std::string& problem)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " +
                         (property.empty() ? "" : "property \"" + property + "\": ") + problem),
      file_(std::move(file)),
      line_(line),
      property_(std::move(property)) {}

void StyleSheet::SetProperty(Style& style, std::string_view property, std::string_view value) {
  auto setter = Setters().find(property);
  if (setter == Setters().end()) throw std::invalid_argument("unknown property");
  if (value.empty()) throw std::invalid_argument("the value is missing");
  setter->second(style, value);
}

StyleSheet StyleSheet::Parse(std::string_view source, std::string file) {
  std::string text = WithoutComments(source, file);
  auto lineOf = [&](std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
  };
  auto firstFrom = [&](std::size_t offset) { return text.find_first_not_of(" \t\r\n", offset); };
  StyleSheet sheet;
  for (std::size_t at = firstFrom(0); at != std::string::npos; at = firstFrom(at)) {
    std::size_t open = text.find('{', at);
    std::size_t close = text.find('}', at);
    if (close < open) throw StyleSheetError(file, lineOf(close), "", "a \"}\" has no rule");
    if (open == std::string::npos) throw StyleSheetError(file, lineOf(at), "", "a rule has no \"{\"");
    if (close == std::string::npos)
      throw StyleSheetError(file, lineOf(open), "", "a rule is not closed with \"}\"");
    if (std::size_t inner = text.find('{', open + 1); inner < close)
      throw StyleSheetError(file, lineOf(inner), "", "a \"{\" inside a rule");
    StyleRule rule;
    rule.order = static_cast<int>(sheet.rules_.size());
    std::string_view selectors = std::string_view(text).substr(at, open - at);
    for (std::size_t from = 0; from <= selectors.size();) {
      std::size_t comma = selectors.find(',', from);
      if (comma == std::string_view::npos) comma = selectors.size();
      try {
        rule.selectors.push_back(ParseSelector(Trim(selectors.substr(from, comma - from))));
      } catch (const std::invalid_argument& e) {
        throw StyleSheetError(file, lineOf(at + from), "", e.what());
      }
      from = comma + 1;
    }
    for (std::size_t declAt = open + 1; declAt < close;) {
      std::size_t semi = std::min(text.find(';', declAt), close);
      std::string_view declaration = Trim(std::string_view(text).substr(declAt, semi - declAt));
      if (!declaration.empty()) {
        int line = lineOf(firstFrom(declAt));
        std::size_t colon = declaration.find(':');
        std::string property(Trim(declaration.substr(0, colon)));
        if (colon == std::string_view::npos) {
          property = std::string(Words(declaration).front());
          throw StyleSheetError(file, line, property, "a \":\" is missing");
        }
        try {
          SetProperty(rule.style, property, Trim(declaration.substr(colon + 1)));
        } catch (const std::invalid_argument& e) {
          throw StyleSheetError(file, line, property, e.what());
        }
      }
      declAt = semi + 1;
    }
    sheet.rules_.push_back(std::move(rule));
    at = close + 1;
  }
  return sheet;
}

StyleSheet StyleSheet::Load(std::string_view resourcePath) {
  std::string path = std::string(resourcePath) + ".uss";
  std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, {".uss"});
  if (!file) throw StyleSheetError(path, 0, "", "the sheet is missing");
  std::string text;
  try {
    text = FileSystem::Default().ReadText(*file, kMaxSheetBytes);
  } catch (const std::exception& error) {
    throw StyleSheetError(path, 0, "", error.what());
  }
  return Parse(text, path);
}

}  // namespace engine::uitk
