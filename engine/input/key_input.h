#pragma once

#include <string>
#include <vector>

namespace engine {

// A key press or a piece of typed text, as the window delivered it. Text comes whole from the
// input method, so a composed CJK word is one entry.
struct KeyInput {
  enum class Code {
    None, Tab, Escape, Enter, Backspace, Delete, Left, Right, Home, End, Up, Down, PageUp, PageDown, Space,
    Paste,  // Ctrl+V or Shift+Insert
  };
  Code code = Code::None;
  bool shift = false;
  // UTF-8; set for typed text, empty for a key press.
  std::string text;
};

// Key presses and typed text waiting for the next frame, in the order they happened.
class KeyInputQueue {
 public:
  static void Push(KeyInput input);
  static std::vector<KeyInput> TakeAll();
};

}  // namespace engine
