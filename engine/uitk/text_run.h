#pragma once

#include <string>

namespace engine::uitk {

// A stretch of a label's text with whether it is underlined.
struct TextRun {
  std::string text;
  bool underline = false;
};

}  // namespace engine::uitk
