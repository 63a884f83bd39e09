#pragma once

#include "engine/core/component.h"

// The cards of one shop tab, laid side by side in their sibling order, so that moving a sold card
// to the end also moves it on the screen.
class ShopCardRow : public engine::Component {
 public:
  float start = 40.0f;
  float step = 300.0f;
  float cardWidth = 270.0f;

  void Arrange();
};
