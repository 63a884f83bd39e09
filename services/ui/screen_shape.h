#pragma once

// Screen-shape tests shared by the fitting of scenes to narrow, near-square and extra-wide
// screens. All work on the screen's pixel size in 32-bit floats; a screen under one pixel in
// either direction is of no shape.
namespace screen_shape {

inline constexpr float NarrowLandscapeThreshold = 1.3f;
inline constexpr float DesignAspect = 2.1972656f;  // 4500 / 2048
inline constexpr float DesignHeight = 2048.0f;

// 1.0 <= W/H < 1.3.
bool IsNarrowLandscape(int width, int height);
// W/H above the authored aspect plus 0.001.
bool IsWiderThanDesign(int width, int height);
// The width in design units of a canvas 2048 units high on this screen.
float DesignCanvasWidth(int width, int height);

// Equal up to float rounding: the fits skip work when nothing would change.
bool Approximately(float a, float b);

}  // namespace screen_shape
