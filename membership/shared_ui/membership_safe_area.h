#pragma once

#include "engine/core/math.h"

// A horizontal safe area with the same inset on both sides, so centred screens stay centred
// around a notch, with extra room on Android and on near-square screens there.
class MembershipSafeArea {
 public:
  // Screen pixels; the screen height and the platform are the engine's.
  static engine::Rect Symmetric(engine::Rect area, float screenWidth, float scale);
  static engine::Rect Symmetric(engine::Rect area, float screenWidth, float screenHeight,
                                float scale, bool android);
  static bool IsNearSquare(float width, float height);
  static bool OnAndroid();
};
