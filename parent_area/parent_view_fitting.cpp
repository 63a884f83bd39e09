/*
 * Picks a layout width from the window's shape, turns it into a scale, and separately places a
 * scroll thumb.
 */
#include "parent_area/parent_view_fitting.h"

#include <algorithm>
#include <cmath>

float ParentViewFitting::ReferenceWidth(float screenWidth, float screenHeight) {
  float ratio = screenWidth / screenHeight;
  if (IsPortrait(screenWidth, screenHeight)) return ratio < 0.65f ? 393.0f : 820.0f;
  return ratio > 1.65f ? kWideWidth : 1180.0f;
}

float ParentViewFitting::Scale(float screenWidth, float screenHeight) {
  float reference = ReferenceWidth(screenWidth, screenHeight);
  float scale = screenWidth / reference;
  // A 932x400 window gives 1.0 by width but about 0.93 by height; the smaller one wins, so 430
  // units still fit.
  if (reference == kWideWidth) scale = std::min(scale, screenHeight / kWideHeight);
  return scale;
}

std::optional<ParentViewFitting::Thumb> ParentViewFitting::ScrollThumb(float y, float height,
                                                                       float viewport,
                                                                       float content,
                                                                       float offset) {
  if (!(viewport > 0) || content <= viewport + 1 || std::isnan(height)) return std::nullopt;
  // With height and viewport 400 and content 1000 the thumb is 160; at offset 300 of 600 it starts
  // 120 below y.
  float thumb = std::max(kThumbMin, height * viewport / content);
  float range = content - viewport;
  float progress = std::clamp(std::clamp(offset, 0.0f, range) / range, 0.0f, 1.0f);
  return Thumb{y + (height - thumb) * progress, thumb};
}
