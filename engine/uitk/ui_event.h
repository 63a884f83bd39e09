#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine::uitk {

class Element;

enum class EventType {
  PointerDown,
  PointerUp,
  PointerMove,
  Click,
  KeyDown,
  TextInput,
  GeometryChanged,
  FocusIn,
  FocusOut,
  ValueChanged,
  Wheel,
  // Sent to each element of a subtree that joins a panel / is about to leave it, not propagated.
  AttachToPanel,
  DetachFromPanel,
};

enum class Phase { TrickleDown, AtTarget, BubbleUp };

enum class Key { None, Tab, Escape, Enter, Backspace, Delete, Left, Right, Home, End, Up, Down, PageUp, PageDown, Space, Paste };

// One event on its way from the root down to the target and back up. Positions are panel
// units from the panel's top-left corner.
struct UiEvent {
  EventType type = EventType::Click;
  Element* target = nullptr;
  Element* currentTarget = nullptr;
  Phase phase = Phase::AtTarget;
  Vec2 position{};
  int pointerId = 0;
  // Wheel: steps, y positive away from the user.
  Vec2 wheelDelta{};
  Key key = Key::None;
  bool shift = false;
  // Text typed (TextInput), whole as the input method composed it.
  std::string text{};

  // No element after the current one sees the event.
  void StopPropagation() { stopped = true; }
  bool stopped = false;
};

}  // namespace engine::uitk
