#pragma once

#include <functional>

namespace engine::uitk {
class Element;
}

// Callbacks that belong to an element of the parent area: once after a delay or repeatedly,
// ending as soon as the element has left its document.
class ParentElementTimers {
 public:
  static void Once(engine::uitk::Element& element, float seconds, std::function<void()> call);
  static void Every(engine::uitk::Element& element, float seconds, std::function<void()> call);
  // Runs what is due; the view calls it each frame.
  static void RunDue();
};
