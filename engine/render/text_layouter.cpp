#include "engine/render/text_layouter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/utf8_text.h"

namespace engine {
namespace {

constexpr float kTolerance = 0.01f;

struct WordPart {
  std::string text;
  int span;
};

struct Token {
  enum class Kind { Word, Space, Newline };
  Kind kind;
  int span = 0;
  std::vector<WordPart> parts;
};

// Kana, CJK punctuation and ideographs, and the full-width forms.
bool IsWide(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that never start a line: closing punctuation, the small kana and the long vowel.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！ー）」』】〉》〕］｝〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥％";
  return kMarks.find(c) != std::u32string_view::npos || c == U')' || c == U'.' || c == U',' ||
         c == U'!' || c == U'?' || c == U':' || c == U';';
}

// Brackets that never end a line.
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〈《〔［｛〘〖";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::vector<Token> Tokenize(const std::vector<StyledSpan>& spans, WideBreaks wideBreaks) {
  std::vector<Token> tokens;
  Token word{Token::Kind::Word, 0, {}};
  auto flushWord = [&] {
    if (!word.parts.empty()) tokens.push_back(std::move(word));
    word = Token{Token::Kind::Word, 0, {}};
  };
  char32_t previous = U' ';
  for (int i = 0; i < static_cast<int>(spans.size()); ++i) {
    const std::string& text = spans[i].text;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t start = at;
      char32_t point = utf8::NextCodePoint(text, at);
      if (point == U' ' || point == U'\n') {
        flushWord();
        tokens.push_back({point == U' ' ? Token::Kind::Space : Token::Kind::Newline, i, {}});
        previous = point;
        continue;
      }
      bool breaks = wideBreaks == WideBreaks::Yes && (IsWide(point) || IsWide(previous)) &&
                    !NoBreakBefore(point) && !NoBreakAfter(previous);
      if (breaks) flushWord();
      if (word.parts.empty() || word.parts.back().span != i) word.parts.push_back({"", i});
      word.parts.back().text.append(text, start, at - start);
      previous = point;
    }
  }
  flushWord();
  return tokens;
}

struct PlacedPiece {
  LaidOutPiece piece;
  int ascent;
};

struct Line {
  std::vector<PlacedPiece> pieces;
  std::string text;
  float width = 0.0f;  // up to the end of the last word
  int height = 0;
  int ascent = 0;
  bool hasWord = false;
};

// Fills lines greedily at one base size.
class LineFiller {
 public:
  LineFiller(const std::vector<StyledSpan>& spans, const TextLayoutSettings& settings, int basePx)
      : spans_(spans), settings_(settings), basePx_(basePx) {}

  std::vector<Line> Fill(const std::vector<Token>& tokens, float maxWidth, bool wrap) {
    for (const Token& token : tokens) {
      switch (token.kind) {
        case Token::Kind::Newline:
          Measure(current_, token.span);
          EndLine();
          break;
        case Token::Kind::Space:
          pending_.push_back(token.span);
          break;
        case Token::Kind::Word:
          PlaceWord(token, maxWidth, wrap);
          break;
      }
    }
    EndLine();
    return std::move(lines_);
  }

 private:
  int PixelSize(int span) const {
    if (span < 0 || !spans_[span].size) return basePx_;
    return std::max(1, static_cast<int>(std::lround(*spans_[span].size * settings_.pixelScale)));
  }

  Color ColorOf(int span) const {
    Color base{settings_.color.r, settings_.color.g, settings_.color.b, 1.0f};
    return span >= 0 && spans_[span].color ? *spans_[span].color : base;
  }

  void Measure(Line& line, int span) const {
    int size = PixelSize(span);
    line.height = std::max(line.height, settings_.font->LineHeight(size));
    line.ascent = std::max(line.ascent, settings_.font->Ascent(size));
  }

  float SpaceWidth(int span) const { return settings_.font->MeasureWidth(" ", PixelSize(span)); }

  void PlaceWord(const Token& word, float maxWidth, bool wrap) {
    float spaces = 0.0f;
    for (int span : pending_) spaces += SpaceWidth(span);
    float wordWidth = 0.0f;
    for (const WordPart& part : word.parts)
      wordWidth += settings_.font->MeasureWidth(part.text, PixelSize(part.span));
    if (wrap && current_.hasWord && cursor_ + spaces + wordWidth > maxWidth + kTolerance) {
      EndLine();  // the spaces at the break are dropped
      spaces = 0.0f;
    } else {
      for (int span : pending_) {
        Measure(current_, span);
        current_.text.push_back(' ');
      }
    }
    pending_.clear();
    cursor_ += spaces;
    for (const WordPart& part : word.parts) {
      int size = PixelSize(part.span);
      float width = settings_.font->MeasureWidth(part.text, size);
      current_.pieces.push_back({{part.text, size, ColorOf(part.span), cursor_, 0.0f, width},
                                 settings_.font->Ascent(size)});
      Measure(current_, part.span);
      current_.text += part.text;
      cursor_ += width;
    }
    current_.width = cursor_;
    current_.hasWord = true;
  }

  void EndLine() {
    if (current_.height == 0) Measure(current_, -1);
    lines_.push_back(std::move(current_));
    current_ = Line{};
    cursor_ = 0.0f;
    pending_.clear();
  }

  const std::vector<StyledSpan>& spans_;
  const TextLayoutSettings& settings_;
  int basePx_;
  std::vector<Line> lines_;
  Line current_;
  float cursor_ = 0.0f;
  std::vector<int> pending_;
};

TextLayout Arrange(std::vector<Line> lines, const TextLayoutSettings& settings, int fontSize) {
  float width = settings.size.x * settings.pixelScale;
  float height = settings.size.y * settings.pixelScale;
  TextLayout layout;
  layout.fontSize = fontSize;

  float total = 0.0f;
  std::vector<float> heights;
  for (const Line& line : lines) {
    heights.push_back(line.height * settings.lineSpacing);
    total += heights.back();
    if (line.width > width + kTolerance) layout.fits = false;
  }
  if (total > height + kTolerance) layout.fits = false;

  std::size_t shown = lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    float used = 0.0f;
    shown = 0;
    while (shown < lines.size() && used + heights[shown] <= height + kTolerance)
      used += heights[shown++];
    total = used;
  }

  int column = static_cast<int>(settings.alignment) % 3;
  int row = static_cast<int>(settings.alignment) / 3;
  float y = row == 0 ? 0.0f : (height - total) * (row == 1 ? 0.5f : 1.0f);
  bool anyInk = false;
  for (std::size_t i = 0; i < shown; ++i) {
    Line& source = lines[i];
    LaidOutLine line;
    line.x = column == 0 ? 0.0f : (width - source.width) * (column == 1 ? 0.5f : 1.0f);
    line.y = y;
    line.width = source.width;
    line.height = heights[i];
    line.text = std::move(source.text);
    for (PlacedPiece& placed : source.pieces) {
      placed.piece.x += line.x;
      placed.piece.y = y + static_cast<float>(source.ascent - placed.ascent);
      line.pieces.push_back(std::move(placed.piece));
    }
    if (!line.pieces.empty()) {
      Rect box{line.x, line.y, line.width, line.height};
      if (!anyInk) {
        layout.inkBox = box;
        anyInk = true;
      } else {
        float right = std::max(layout.inkBox.x + layout.inkBox.width, box.x + box.width);
        float bottom = std::max(layout.inkBox.y + layout.inkBox.height, box.y + box.height);
        layout.inkBox.x = std::min(layout.inkBox.x, box.x);
        layout.inkBox.y = std::min(layout.inkBox.y, box.y);
        layout.inkBox.width = right - layout.inkBox.x;
        layout.inkBox.height = bottom - layout.inkBox.y;
      }
    }
    layout.lines.push_back(std::move(line));
    y += heights[i];
  }
  return layout;
}

TextLayout LayoutAt(const std::vector<StyledSpan>& spans, const std::vector<Token>& tokens,
                    const TextLayoutSettings& settings, int fontSize) {
  int basePx = std::max(1, static_cast<int>(std::lround(fontSize * settings.pixelScale)));
  bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  float maxWidth = settings.size.x * settings.pixelScale;
  std::vector<Line> lines = LineFiller(spans, settings, basePx).Fill(tokens, maxWidth, wrap);
  return Arrange(std::move(lines), settings, fontSize);
}

}  // namespace

TextLayout TextLayouter::Layout(const std::vector<StyledSpan>& spans,
                                const TextLayoutSettings& settings) {
  if (!settings.font || settings.pixelScale <= 0.0f) return {};
  std::vector<Token> tokens = Tokenize(spans, settings.wideBreaks);
  if (!settings.bestFit) return LayoutAt(spans, tokens, settings, settings.fontSize);
  int low = std::max(1, std::min(settings.minSize, settings.maxSize));
  int high = std::max(low, settings.maxSize);
  for (int size = high; size > low; --size) {
    TextLayout layout = LayoutAt(spans, tokens, settings, size);
    if (layout.fits) return layout;
  }
  return LayoutAt(spans, tokens, settings, low);
}

}  // namespace engine
