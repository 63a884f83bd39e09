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

  static constexpr float kThumbMin = 28;
  struct Thumb {
    float top = 0, height = 0;
  };
  // The thumb beside a scroll view of `height` at `y` (layout units); none when the content fits
  // (within one unit) or nothing is laid out yet.
  static std::optional<Thumb> ScrollThumb(float y, float height, float viewport, float content,
                                          float offset);
};
