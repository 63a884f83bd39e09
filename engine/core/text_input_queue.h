#pragma once

#include <string>
#include <vector>

namespace engine {

// One thing typed at the keyboard: composed text (already whole, in UTF-8), an editing key, or a
// paste (Ctrl+V, Shift+Insert) of the clipboard's text.
struct TextInputEvent {
  enum class Kind { Text, Backspace, Submit, Paste };
  Kind kind = Kind::Text;
  std::string text;
};

// Typed text waiting for the focused text field. The window backend fills it and starts the
// system's text input (and its composition window) only while a field wants it.
class TextInputQueue {
 public:
  static void Push(TextInputEvent event);
  static std::vector<TextInputEvent> TakeAll();

  // Whether a text field is listening; the backend follows this each frame.
  static bool Wanted();
  static void SetWanted(bool wanted);
};

}  // namespace engine
