#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "games/clock/clock_face_model.h"

// Puts a clock's angles on its scene objects. Engine rotation is counter-clockwise, clock angles
// are clockwise, so the hands turn by the negated angle. Unset parts are skipped: not every game
// has a sky dial or a night overlay.
class ClockFace : public engine::Component {
 public:
  // [0] the minute hand, [1] the hour hand.
  std::array<engine::Ref<engine::GameObject>, 2> movingHands;
  // The sky dial, turned by the dial angle.
  engine::Ref<engine::GameObject> nightSky;
  // The night overlay: white, with the night's alpha.
  engine::Ref<engine::SpriteRenderer> nightRoom;

  void Draw(const ClockAngles& angles) const;
  void DrawHands(const ClockAngles& angles) const;
  void DrawSky(float dial) const;
};
