#pragma once

#include <span>

#include "engine/core/math.h"

// What the town sells: every item in the order of its number, with its price, where it stands
// and how big it is in world units. Prices are small enough that a few games' coins buy
// something; the first house is free, so the first visit's tutorial can always be finished.
struct CityItemSpec {
  const char* category;
  int index;
  int price;
  // The centre of the item when it stands in the town (houses and decorations keep their x).
  engine::Vec2 place;
  engine::Vec2 size;
  // The ambient animation (CityAnimationControl::Kind), or -1 for none.
  int animation;
  // It has a picture of lit windows or a lamp that shows at night.
  bool glowsAtNight = false;
};

std::span<const CityItemSpec> CityCatalog();
