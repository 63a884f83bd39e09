#pragma once

namespace engine {

// The size of the window or of the offscreen surface, in pixels.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
