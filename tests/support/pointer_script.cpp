#include "support/pointer_script.h"

#include "engine/input/input_queue.h"

namespace testing_support {

using engine::InputQueue;
using engine::PointerEvent;
using engine::Vec2;

void PointerScript::Down(Vec2 position, int pointerId) {
  InputQueue::Push({PointerEvent::Kind::Down, pointerId, position});
  runtime_.Step();
}

void PointerScript::Move(Vec2 position, int pointerId) {
  InputQueue::Push({PointerEvent::Kind::Move, pointerId, position});
  runtime_.Step();
}

void PointerScript::Up(Vec2 position, int pointerId) {
  InputQueue::Push({PointerEvent::Kind::Up, pointerId, position});
  runtime_.Step();
}

void PointerScript::Tap(Vec2 position, int pointerId) {
  Down(position, pointerId);
  Up(position, pointerId);
}

void PointerScript::Drag(Vec2 from, Vec2 to, int steps, int pointerId) {
  Down(from, pointerId);
  for (int i = 1; i <= steps; ++i)
    Move(from + (to - from) * (static_cast<float>(i) / steps), pointerId);
  Up(to, pointerId);
}

}  // namespace testing_support
