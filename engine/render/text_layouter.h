#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/rich_text.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
// Whether a line may also break between two characters of Chinese or Japanese (and between one
// of them and a Latin word), as those scripts are written without spaces.
enum class WideBreaks : bool { No, Yes };
enum class VerticalWrapMode { Truncate, Overflow };

// What a text needs to be laid out. Sizes are in canvas units; `pixelScale` is the number of
// screen pixels per canvas unit, so that glyphs are set at the size they are seen.
struct TextLayoutSettings {
  const Font* font = nullptr;
  int fontSize = 14;
  float pixelScale = 1.0f;
  Vec2 size;  // of the rect, canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  WideBreaks wideBreaks = WideBreaks::No;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  Color color = Color::White();
};

// A run of one style on one line, in pixels from the rect's top-left corner (y downwards).
struct LaidOutPiece {
  std::string text;
  int pixelSize = 0;
  Color color;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
};

struct LaidOutLine {
  std::vector<LaidOutPiece> pieces;  // spaces are not pieces
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  // The line's words in order, with the spaces kept between them; for tests and for reading.
  std::string text;
};

struct TextLayout {
  std::vector<LaidOutLine> lines;
  // The size in canvas units the text was set at (best fit's choice when it is on).
  int fontSize = 0;
  // Whether every line lies inside the rect's width and height.
  bool fits = true;
  // The box around all lines, pixels from the rect's top-left; empty when nothing shows.
  Rect inkBox;
};

// Lines of styled text: breaks only at ASCII spaces (a space at the break is dropped) and at
// "\n", never inside a word, so a word wider than the rect sticks out; with wide breaks also
// around each Chinese or Japanese character, except before closing punctuation and after an
// opening bracket. Best fit picks the largest
// size between min and max at which everything fits, else the minimum.
class TextLayouter {
 public:
  static TextLayout Layout(const std::vector<StyledSpan>& spans,
                           const TextLayoutSettings& settings);
};

}  // namespace engine
