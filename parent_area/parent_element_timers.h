#pragma once

#include <functional>
#include <vector>

namespace engine::uitk {
class Element;
class Panel;
}  // namespace engine::uitk

// Callbacks that belong to an element of one view: once after a delay or repeatedly. They end
// when their element is let go (Cancel), when it has left its document, or with the view.
class ParentElementTimers {
 public:
  void Once(engine::uitk::Element& element, float seconds, std::function<void()> call);
  void Every(engine::uitk::Element& element, float seconds, std::function<void()> call);
  void Cancel(const engine::uitk::Element& element);
  void Clear() { timers_.clear(); }
  // Runs what is due; the view calls it each frame.
  void RunDue();

 private:
  struct Timer {
    const engine::uitk::Element* element;
    engine::uitk::Panel* panel;
    double due;
    float period;  // 0 for once
    std::function<void()> call;
  };
  void Add(engine::uitk::Element& element, float seconds, float period, std::function<void()> call);
  static bool StillShown(const Timer& timer);

  std::vector<Timer> timers_;
};
