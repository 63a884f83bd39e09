#include "engine/backends/sdl/sdl_pointer_translator.h"

#include <set>

#include "engine/input/input.h"

namespace engine {

std::optional<PointerEvent> SdlPointerTranslator::Translate(const SDL_Event& event,
                                                            const SdlWindowMetrics& metrics) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return FromMouse(event, metrics);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return FromFinger(event.tfinger, metrics);
    default:
      return std::nullopt;
  }
}

std::optional<PointerEvent> SdlPointerTranslator::FromMouse(const SDL_Event& event,
                                                            const SdlWindowMetrics& metrics) {
  if (metrics.windowWidth <= 0 || metrics.windowHeight <= 0) return std::nullopt;
  float scaleX = static_cast<float>(metrics.pixelWidth) / metrics.windowWidth;
  float scaleY = static_cast<float>(metrics.pixelHeight) / metrics.windowHeight;
  auto toScreen = [&](int x, int y) {
    return Vec2{x * scaleX, (metrics.windowHeight - y) * scaleY};
  };
  if (event.type == SDL_MOUSEWHEEL) {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    if (wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    // A "natural scrolling" setting reports the steps the other way round.
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    PointerEvent scroll{PointerEvent::Kind::Scroll, Input::kMousePointerId, toScreen(wheel.mouseX, wheel.mouseY)};
    scroll.scrollDelta = {wheel.preciseX * sign, wheel.preciseY * sign};
    return scroll;
  }
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    return PointerEvent{PointerEvent::Kind::Move, Input::kMousePointerId,
                        toScreen(event.motion.x, event.motion.y)};
  }
  const SDL_MouseButtonEvent& button = event.button;
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
  auto kind = event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
  return PointerEvent{kind, Input::kMousePointerId, toScreen(button.x, button.y)};
}

int SdlPointerTranslator::Assign(SDL_FingerID finger) {
  std::set<int> used;
  for (const auto& [sdl, ours] : fingers_) used.insert(ours);
  int id = 0;
  while (used.contains(id)) ++id;
  fingers_[finger] = id;
  return id;
}

std::optional<PointerEvent> SdlPointerTranslator::FromFinger(const SDL_TouchFingerEvent& finger,
                                                             const SdlWindowMetrics& metrics) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  Vec2 position{finger.x * metrics.pixelWidth, (1.0f - finger.y) * metrics.pixelHeight};
  auto known = fingers_.find(finger.fingerId);
  if (finger.type == SDL_FINGERDOWN) {
    int id = known != fingers_.end() ? known->second : Assign(finger.fingerId);
    return PointerEvent{PointerEvent::Kind::Down, id, position};
  }
  if (known == fingers_.end()) return std::nullopt;
  int id = known->second;
  if (finger.type == SDL_FINGERUP) {
    fingers_.erase(known);
    return PointerEvent{PointerEvent::Kind::Up, id, position};
  }
  return PointerEvent{PointerEvent::Kind::Move, id, position};
}

}  // namespace engine
