#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/shape_2d.h"

namespace engine {

// A 2D trigger area on an object. It takes part in contacts and point queries while it is enabled
// and its object is active. Its shape follows the object's world position, rotation and scale.
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  Vec2 offset;            // in the object's own space
  bool isTrigger = true;  // a contact needs a trigger on at least one side

  const std::string& tag() const { return gameObject().tag(); }
  bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }
  // Tells contacts apart and keeps their order the same from run to run.
  std::uint64_t id() const { return id_; }

  virtual Shape2D WorldShape() const = 0;
  bool OverlapPoint(Vec2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Lossy world scale of the object, ignoring mirroring.
  Vec2 WorldScale() const;

 private:
  std::uint64_t id_;
};

}  // namespace engine
