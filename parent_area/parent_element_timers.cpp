#include "parent_area/parent_element_timers.h"

#include <vector>

#include "engine/core/process_local.h"
#include "engine/core/time.h"
#include "engine/uitk/element.h"
#include "engine/uitk/panel.h"

namespace {

struct Timer {
  engine::uitk::Element* element;
  engine::uitk::Panel* panel;
  double due;
  float period;  // 0 for once
  std::function<void()> call;
};

std::vector<Timer>& Timers() {
  static engine::ProcessLocal<std::vector<Timer>> timers;
  return *timers;
}

// Compares pointers only: an element that left the tree may be freed already.
bool StillShown(const Timer& timer) {
  bool found = false;
  timer.panel->root().Visit([&](engine::uitk::Element& e) { found = found || &e == timer.element; });
  return found;
}

void Add(engine::uitk::Element& element, float seconds, float period, std::function<void()> call) {
  engine::uitk::Panel* panel = element.panel();
  if (!panel) return;
  Timers().push_back({&element, panel, engine::Time::realtimeSinceStartup() + seconds, period, std::move(call)});
}

}  // namespace

void ParentElementTimers::Once(engine::uitk::Element& element, float seconds, std::function<void()> call) {
  Add(element, seconds, 0, std::move(call));
}

void ParentElementTimers::Every(engine::uitk::Element& element, float seconds, std::function<void()> call) {
  Add(element, seconds, seconds, std::move(call));
}

void ParentElementTimers::RunDue() {
  double now = engine::Time::realtimeSinceStartup();
  std::vector<Timer> due;
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    if (!StillShown(*it)) it = timers.erase(it);
    else if (it->due <= now) {
      due.push_back(*it);
      if (it->period > 0) {
        it->due = now + it->period;
        ++it;
      } else {
        it = timers.erase(it);
      }
    } else {
      ++it;
    }
  }
  for (Timer& timer : due) timer.call();
}
