#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A stretch of text with the markup that applies to it. Absent values use the text's own.
struct StyledSpan {
  std::string text;
  std::optional<int> size;     // canvas units, from <size=N>
  std::optional<Color> color;  // from <color=#rrggbb> or <color=#rrggbbaa>
};

// Reads "<size=N>...</size>" and "<color=#rrggbb>...</color>" (nested freely). A tag that is not
// one of these, or a closing tag without its opening one, stays in the text as written.
class RichText {
 public:
  static std::vector<StyledSpan> Parse(std::string_view text);
};

}  // namespace engine
