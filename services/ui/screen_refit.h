#pragma once

#include "engine/core/runtime_system.h"

// A window that changes shape is treated as a new screen: the scene's fitted objects go back to
// how the scene built them and the canvas fit and the narrow and wide layouts run again.
class ScreenRefit : public engine::RuntimeSystem {
 public:
  // Adds the watcher to the running runtime.
  static void Install();

  ScreenRefit(int width, int height) : width_(width), height_(height) {}
  void EndFrame() override;

 private:
  int width_;
  int height_;
};
