#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

namespace engine {
class GameObject;
class HeadlessBackend;
}  // namespace engine
class CameraMove;
class CityControlManager;
class ItemsMove;

namespace testing_support {

// A run of the app from its root into the city, with the selected child's coins and items set
// first, driven by taps and drags as a child would.
class CityRun {
 public:
  struct Options {
    bool firstVisit = false;
    std::int32_t coins = 0;
    const char* language = "en";
    int width = 1600;
    int height = 900;
    // Local time of day on the injected clock.
    int hour = 12;
    int minute = 0;
  };

  explicit CityRun(const Options& options);

  // As the lobby's city button does: the badge slides away, then the scene loads.
  void Enter();
  void Leave();

  CityControlManager& city() const { return *city_; }
  CameraMove& camera() const;
  engine::GameObject& Item(const std::string& name) const;
  ItemsMove& Mover(const std::string& name) const;
  engine::GameObject& Card(const std::string& name) const;

  // Screen points of a world point and of a UI object's middle.
  static engine::Vec2 ScreenOf(engine::Vec3 world);
  static engine::Vec2 ScreenOfUi(const engine::GameObject& object);
  void TapUi(const engine::GameObject& object);
  void TapUi(const char* path);
  // Holds a press on a placed item for `seconds`, then lets go.
  void Hold(const engine::GameObject& item, float seconds);
  // Drags a lifted or newly bought item sideways by `dx` with the finger and lets go.
  void DragBy(const std::string& name, float dx);

  void SetLocalTime(int hour, int minute);
  // Buys through the shop's real card and, for houses and decorations, confirms where it lands.
  void BuyAndConfirm(const std::string& name, float x = 0.0f);

  TestRuntime test;
  PointerScript pointer{test};
  engine::HeadlessBackend* backend = nullptr;

 private:
  CityControlManager* city_ = nullptr;
};

}  // namespace testing_support
