#pragma once

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "support/test_runtime.h"

namespace testing_support {

// Scripts pointer input the way a backend reports it, one frame per event, so that each event is
// delivered by the event system before the next one is queued.
class PointerScript {
 public:
  explicit PointerScript(TestRuntime& runtime) : runtime_(runtime) {}

  void Down(engine::Vec2 position, int pointerId = engine::Input::kMousePointerId);
  void Move(engine::Vec2 position, int pointerId = engine::Input::kMousePointerId);
  void Up(engine::Vec2 position, int pointerId = engine::Input::kMousePointerId);
  // Down and up at one place.
  void Tap(engine::Vec2 position, int pointerId = engine::Input::kMousePointerId);
  // Down at `from`, `steps` moves in a straight line ending at `to`, up at `to`.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5,
            int pointerId = engine::Input::kMousePointerId);

 private:
  TestRuntime& runtime_;
};

}  // namespace testing_support
