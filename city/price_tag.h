#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A price drawn in the town with digit pictures, centred on its object: the world has no text of
// its own, only sprites.
class PriceTag : public engine::Component {
 public:
  static constexpr float kDigitAdvance = 0.26f;

  // The digit sprites 0 to 9 (scene settings) and the renderers that show them, left to right.
  std::vector<std::shared_ptr<const engine::Sprite>> digits;
  std::vector<engine::Ref<engine::SpriteRenderer>> places;

  void SetValue(std::int32_t value);
  std::int32_t value() const { return value_; }

 private:
  std::int32_t value_ = 0;
};
