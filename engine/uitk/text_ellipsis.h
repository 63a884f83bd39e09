#pragma once

#include <vector>

#include "engine/render/font.h"
#include "engine/uitk/text_run.h"

namespace engine::uitk {

// Cuts a one-line text that is wider than its room to the longest start that fits with "…"
// after it, keeping whole code points.
class TextEllipsis {
 public:
  static constexpr const char* kEllipsis = "\u2026";

  // `runs` unchanged when they fit in `width` pixels at `pixelSize`.
  static std::vector<TextRun> Fit(const std::vector<TextRun>& runs, const Font& font, int pixelSize,
                                  float width);
};

}  // namespace engine::uitk
