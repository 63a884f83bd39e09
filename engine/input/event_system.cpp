#include "engine/input/event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/pointer_handlers.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/input/pointer_raycast.h"

namespace engine {
namespace {

// The first active, enabled component implementing `Handler` on `from` or its parents.
template <class Handler>
Handler* FindHandler(GameObject* from) {
  for (GameObject* object = from; object; object = object->parent())
    for (const auto& component : object->components())
      if (auto* handler = dynamic_cast<Handler*>(component.get());
          handler && component->isActiveAndEnabled())
        return handler;
  return nullptr;
}

template <class Handler>
void Send(GameObject* target, void (Handler::*event)(const PointerEventData&),
          const PointerEventData& data, const char* what) {
  Handler* handler = FindHandler<Handler>(target);
  if (!handler) return;
  try {
    (handler->*event)(data);
  } catch (const std::exception& e) {
    Log::Error(std::string("EventSystem: ") + what + " of \"" + target->name() +
               "\" failed: " + e.what());
  }
}

}  // namespace

float EventSystem::DragThreshold() {
  const float height = static_cast<float>(Screen::height());
  return std::max(kDragThreshold, kDragThreshold * height / kDragThresholdReferenceHeight);
}

void EventSystem::EarlyUpdate() {
  for (const PointerEvent& event : InputQueue::TakeAll()) Process(event);
}

void EventSystem::Process(const PointerEvent& event) {
  Input::SetMousePosition(event.position);
  switch (event.kind) {
    case PointerEvent::Kind::Down:
      Down(event);
      break;
    case PointerEvent::Kind::Move:
      Move(event);
      break;
    case PointerEvent::Kind::Up:
      Up(event);
      break;
    case PointerEvent::Kind::Scroll:
      Scroll(event);
      break;
  }
}

EventSystem::Press* EventSystem::Find(int pointerId) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& p) { return p.pointerId == pointerId; });
  return it == presses_.end() ? nullptr : &*it;
}

bool EventSystem::Ignored(int pointerId) const {
  return std::find(ignored_.begin(), ignored_.end(), pointerId) != ignored_.end();
}

void EventSystem::Down(const PointerEvent& event) {
  // A second down without an up means the up was lost (the window lost the pointer): end the
  // old press where it was last seen, so the pointer is never stuck.
  if (Press* stale = Find(event.pointerId))
    Up({PointerEvent::Kind::Up, event.pointerId, stale->lastPosition});
  std::erase(ignored_, event.pointerId);
  if (!Input::multiTouchEnabled() && !presses_.empty()) {
    ignored_.push_back(event.pointerId);
    return;
  }
  GameObject* hit = PointerRaycast::Topmost(event.position);
  presses_.push_back({event.pointerId, hit, event.position, event.position, false});
  if (!hit) return;
  PointerEventData data{event.pointerId, event.position, event.position, {0, 0}};
  Send(hit, &IPointerDownHandler::OnPointerDown, data, "OnPointerDown");
}

void EventSystem::Move(const PointerEvent& event) {
  Press* press = Find(event.pointerId);
  if (!press) {
    Hover(event);
    return;
  }
  PointerEventData data{event.pointerId, event.position, press->pressPosition,
                        event.position - press->lastPosition};
  press->lastPosition = event.position;
  GameObject* target = press->target.get();
  if (!target) return;
  if (!press->dragging && (event.position - press->pressPosition).Length() >= DragThreshold() &&
      FindHandler<IDragHandler>(target)) {
    press->dragging = true;
    Send(target, &IBeginDragHandler::OnBeginDrag, data, "OnBeginDrag");
  }
  // The handler may have ended this press (or all of them) by destroying things.
  press = Find(event.pointerId);
  if (!press || !press->dragging || data.delta == Vec2{0, 0}) return;
  if (GameObject* still = press->target.get()) Send(still, &IDragHandler::OnDrag, data, "OnDrag");
}

void EventSystem::Hover(const PointerEvent& event) {
  if (Ignored(event.pointerId)) return;
  PointerEventData data{event.pointerId, event.position, event.position, {0, 0}};
  GameObject* hit = PointerRaycast::Topmost(event.position);
  GameObject* left = hovered_.get();
  IPointerMoveHandler* now = hit ? FindHandler<IPointerMoveHandler>(hit) : nullptr;
  if (left && (!now || FindHandler<IPointerMoveHandler>(left) != now))
    Send(left, &IPointerExitHandler::OnPointerExit, data, "OnPointerExit");
  hovered_ = now ? hit : nullptr;
  if (now && hovered_) Send(hovered_.get(), &IPointerMoveHandler::OnPointerMove, data, "OnPointerMove");
}

void EventSystem::Scroll(const PointerEvent& event) {
  GameObject* hit = PointerRaycast::Topmost(event.position);
  if (!hit) return;
  PointerEventData data{event.pointerId, event.position, event.position, {0, 0}, event.scrollDelta};
  Send(hit, &IScrollHandler::OnScroll, data, "OnScroll");
}

void EventSystem::Up(const PointerEvent& event) {
  if (Ignored(event.pointerId)) {
    std::erase(ignored_, event.pointerId);
    return;
  }
  Press* found = Find(event.pointerId);
  if (!found) return;
  Press press = *found;
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == event.pointerId; });
  PointerEventData data{event.pointerId, event.position, press.pressPosition,
                        event.position - press.lastPosition};
  if (!press.target) return;
  Send(press.target.get(), &IPointerUpHandler::OnPointerUp, data, "OnPointerUp");
  if (press.dragging) {
    if (press.target) Send(press.target.get(), &IEndDragHandler::OnEndDrag, data, "OnEndDrag");
    return;
  }
  if (!press.target) return;
  auto* pressed = FindHandler<IPointerClickHandler>(press.target.get());
  GameObject* over = PointerRaycast::Topmost(event.position);
  if (pressed && over && FindHandler<IPointerClickHandler>(over) == pressed)
    Send(press.target.get(), &IPointerClickHandler::OnPointerClick, data, "OnPointerClick");
}

}  // namespace engine
