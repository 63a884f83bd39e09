#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime_system.h"
#include "engine/input/pointer_event.h"

namespace engine {

class GameObject;

// Turns raw pointer events into handler calls at the start of each frame. A press goes to what
// lies topmost under the pointer and captures the pointer: its up and drag events go to the same
// object wherever the pointer moves. A drag begins once the pointer has gone the drag threshold
// from where it went down, if something there handles drags. On release: pointer up, then end of drag when
// dragging, else a click when the pointer is still over the pressed object's click handler. A
// wheel, and a move with nothing pressed, go to what lies topmost under the pointer.
class EventSystem : public RuntimeSystem {
 public:
  // 10 px on a 1080 px high window, in proportion on taller ones, never less: a wobbly tap on a
  // big window stays a tap.
  static constexpr float kDragThreshold = 10.0f;
  static constexpr float kDragThresholdReferenceHeight = 1080.0f;
  static float DragThreshold();

  void EarlyUpdate() override;
  void Process(const PointerEvent& event);

 private:
  struct Press {
    int pointerId;
    Ref<GameObject> target;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
  };

  void Down(const PointerEvent& event);
  void Move(const PointerEvent& event);
  void Up(const PointerEvent& event);
  void Scroll(const PointerEvent& event);
  // A move with no press: to what is under the pointer, and an exit to what it left.
  void Hover(const PointerEvent& event);
  Press* Find(int pointerId);
  bool Ignored(int pointerId) const;

  std::vector<Press> presses_;
  // Pointers that went down while multi-touch was off and another pointer was held.
  std::vector<int> ignored_;
  // What the mouse last hovered, to tell when it leaves.
  Ref<GameObject> hovered_;
};

}  // namespace engine
