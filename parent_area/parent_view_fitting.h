#pragma once

#include <optional>

// How the parent area fits the screen, as numbers: the layout width it is drawn at for the
// screen's shape, the insets of its safe container, and the scroll indicator's thumb.
class ParentViewFitting {
 public:
  // 393 or 820 in portrait (phone or tablet), 932 or 1180 in landscape (wide or not).
  static float ReferenceWidth(float screenWidth, float screenHeight);
  static bool IsPortrait(float screenWidth, float screenHeight) {
    return screenWidth < screenHeight;
  }
  static bool IsTablet(float referenceWidth) {
    return referenceWidth == 820 || referenceWidth == 1180;
  }
  // Window pixels per layout unit: the width over the reference width; a wide window shorter
  // than the wide phone's 932x430 is scaled by its height instead, so it keeps that phone's
  // height of layout.
  static float Scale(float screenWidth, float screenHeight);
  static constexpr float kWideWidth = 932.0f;
  static constexpr float kWideHeight = 430.0f;

  static constexpr float kThumbMin = 28;
  struct Thumb {
    float top = 0, height = 0;
  };
  // The thumb beside a scroll view of `height` at `y` (layout units); none when the content fits
  // (within one unit) or nothing is laid out yet.
  static std::optional<Thumb> ScrollThumb(float y, float height, float viewport, float content,
                                          float offset);
};
