#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

// Dresses a clock in the skin the selected child picked in the lobby.
class TimeUI : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> clockBase;
  engine::Ref<engine::SpriteRenderer> hourHand;
  engine::Ref<engine::SpriteRenderer> minuteHand;
  // The applied skin, 0-based.
  std::int32_t selected = 0;

  void Start() override;
  // Applies skin number i + 1; a part without a picture is left undrawn.
  void ChangeClockUI(std::int32_t i);

  // "Clocks/Clock_<n>/c<n>" for skin number n (1-based).
  static std::string FacePath(std::int64_t skinNumber);
  static std::string HourHandPath(std::int64_t skinNumber);
  static std::string MinuteHandPath(std::int64_t skinNumber);
};
