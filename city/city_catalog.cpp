#include "city/city_catalog.h"

#include <array>

#include "city/city_animation_control.h"
#include "city/city_category.h"

namespace {

using city_category::kChar;
using city_category::kDeco;
using city_category::kHouse;
using city_category::kVehicle;

constexpr int kStill = -1;
constexpr int kWalk = CityAnimationControl::kWalker;
constexpr int kDrive = CityAnimationControl::kVehicle;
constexpr int kBob = CityAnimationControl::kBalloon;

// Houses stand on the pavement's back edge; decorations just in front of them.
constexpr float kHouseBase = -2.0f;
constexpr float kDecoBase = -2.3f;
constexpr float kWalkerY = -2.55f;
constexpr float kLaneY = -3.55f;

constexpr CityItemSpec House(int index, int price, float width, float height) {
  return {kHouse, index, price, {0, kHouseBase + height / 2}, {width, height}, kStill, true};
}
constexpr CityItemSpec Deco(int index, int price, float width, float height, int animation,
                            bool glows = false) {
  const float y = animation == kBob ? 1.5f : kDecoBase + height / 2;
  return {kDeco, index, price, {0, y}, {width, height}, animation, glows};
}

constexpr std::array<CityItemSpec, 28> kCatalog{{
    House(0, 0, 2.8f, 2.4f),
    House(1, 20, 3.2f, 3.2f),
    House(2, 30, 3.4f, 3.6f),
    House(3, 40, 3.6f, 3.4f),
    House(4, 60, 2.8f, 4.4f),
    House(5, 80, 4.4f, 4.0f),
    House(6, 100, 3.0f, 5.0f),
    House(7, 150, 5.0f, 5.0f),
    Deco(0, 10, 1.8f, 2.8f, kStill),
    Deco(1, 10, 1.4f, 0.8f, kStill),
    Deco(2, 15, 1.6f, 0.9f, kStill),
    Deco(3, 15, 0.6f, 2.4f, kStill, true),
    Deco(4, 30, 2.2f, 1.6f, kStill),
    Deco(5, 25, 0.9f, 1.8f, kBob),
    Deco(6, 50, 1.6f, 2.2f, kBob),
    Deco(7, 40, 2.0f, 1.7f, kStill),
    {kChar, 0, 20, {0, kWalkerY}, {0.8f, 1.3f}, kWalk},
    {kChar, 1, 20, {0, kWalkerY}, {0.8f, 1.3f}, kWalk},
    {kChar, 2, 30, {0, kWalkerY}, {0.8f, 1.4f}, kWalk},
    {kChar, 3, 25, {0, kWalkerY - 0.25f}, {0.9f, 0.8f}, kWalk},
    {kChar, 4, 25, {0, kWalkerY - 0.3f}, {0.8f, 0.7f}, kWalk},
    {kChar, 5, 40, {0, kWalkerY}, {0.8f, 1.3f}, kWalk},
    {kVehicle, 0, 30, {0, kLaneY}, {2.4f, 1.2f}, kDrive},
    {kVehicle, 1, 40, {0, kLaneY}, {2.4f, 1.2f}, kDrive},
    {kVehicle, 2, 60, {0, kLaneY + 0.15f}, {3.8f, 1.6f}, kDrive},
    {kVehicle, 3, 50, {0, kLaneY + 0.1f}, {2.8f, 1.5f}, kDrive},
    {kVehicle, 4, 80, {0, kLaneY + 0.15f}, {3.6f, 1.6f}, kDrive},
    {kVehicle, 5, 25, {0, kLaneY - 0.05f}, {1.6f, 1.1f}, kDrive},
}};

}  // namespace

std::span<const CityItemSpec> CityCatalog() {
  return kCatalog;
}
