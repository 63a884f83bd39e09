#pragma once

namespace engine {

// Whether the display may blank while the game runs. A child watching a clock game touches
// nothing for a while, so the game keeps the screen on.
class ScreenSleep {
 public:
  static void NeverSleep();
};

}  // namespace engine
