/*
 * Keeps a list of timed callbacks tied to elements and runs the due ones from RunDue. Once and
 * Every both go through Add, which differs only in the period stored.
 */
#include "parent_area/parent_element_timers.h"

#include "engine/core/time.h"
#include "engine/uitk/element.h"
#include "engine/uitk/panel.h"

// An element outside a panel gets no timer, so add it to the page first. The panel pointer is kept
// and read later, so the panel must outlive its timers.
void ParentElementTimers::Add(engine::uitk::Element& element, float seconds, float period,
                              std::function<void()> call) {
  engine::uitk::Panel* panel = element.panel();
  if (!panel) return;
  timers_.push_back(
      {&element, panel, engine::Time::realtimeSinceStartup() + seconds, period, std::move(call)});
}

void ParentElementTimers::Once(engine::uitk::Element& element, float seconds,
                               std::function<void()> call) {
  Add(element, seconds, 0, std::move(call));
}

// A period of 0 marks a single call, so Every with 0 seconds runs once.
void ParentElementTimers::Every(engine::uitk::Element& element, float seconds,
                                std::function<void()> call) {
  Add(element, seconds, seconds, std::move(call));
}

void ParentElementTimers::Cancel(const engine::uitk::Element& element) {
  std::erase_if(timers_, [&](const Timer& timer) { return timer.element == &element; });
}

// Compares pointers only, never reading the element: one that left may be freed already.
bool ParentElementTimers::StillShown(const Timer& timer) {
  bool found = false;
  timer.panel->root().Visit(
      [&](engine::uitk::Element& e) { found = found || &e == timer.element; });
  return found;
}

// Due calls are copied out before any runs, since a call may add or cancel timers and so change
// the list being walked. A Cancel made by one of them does not stop another already copied.
void ParentElementTimers::RunDue() {
  double now = engine::Time::realtimeSinceStartup();
  std::vector<std::function<void()>> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (!StillShown(*it)) {
      it = timers_.erase(it);
      continue;
    }
    if (it->due > now) {
      ++it;
      continue;
    }
    due.push_back(it->call);
    if (it->period > 0) {
      // Counted from now, not from the missed time: due at 10.0 with period 0.5 but run at 10.3,
      // it is next due at 10.8, with no burst to catch up.
      it->due = now + it->period;
      ++it;
    } else {
      it = timers_.erase(it);
    }
  }
  // A call may close a sheet whose other callbacks are due too; each of those checks its sheet.
  for (auto& call : due) call();
}
