#pragma once

#include "engine/core/component.h"

// On a window wider than the lobby's 16:9 layout, the lobby canvas is fitted to the height: a
// blend with the width would make it lower than its top row and its cards need, and they would
// overlap. Up to 16:9 the canvas blends width and height as it was laid out.
class LobbyCanvasMatch : public engine::Component {
 public:
  static constexpr float kLayoutAspect = 16.0f / 9.0f;
  static constexpr float kBlendedMatch = 0.5f;
  static constexpr float kHeightMatch = 1.0f;

  static float MatchFor(int width, int height);

  void Awake() override { Follow(); }
  void LateUpdate() override { Follow(); }

 private:
  void Follow();
};
