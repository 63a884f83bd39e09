#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The system clipboard's text, as pasting into a text field reads it. The window backend says
// where it comes from (SDL's clipboard); without one there is none, unless a test puts one in.
class Clipboard {
 public:
  using Source = std::function<std::string()>;

  static void SetSource(Source source);
  // The clipboard's text made one line (see OneLine), read up to kMaxBytes.
  static std::string PasteText();
  // Line breaks and tabs between words become one space, breaks at the ends go, other control
  // characters and malformed bytes are dropped.
  static std::string OneLine(std::string_view text);

  // Far more than any field holds: a pasted book is not cleaned whole only to be cut.
  static constexpr std::size_t kMaxBytes = 64 * 1024;
};

}  // namespace engine
