#include "engine/uitk/element_timers.h"

#include <algorithm>

namespace engine::uitk {

int ElementTimers::Add(float delay, std::optional<float> every, std::function<void()> call) {
  if (every) every = std::max(0.0f, *every);
  timers_.push_back({nextId_, std::max(0.0f, delay), every, std::move(call), std::nullopt, 0});
  return nextId_++;
}

void ElementTimers::Stop(int id) {
  std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

bool ElementTimers::Pending(int id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& timer) { return timer.id == id; });
}

void ElementTimers::Start(float now, int frame) {
  for (Timer& timer : timers_) {
    if (timer.due) continue;
    timer.due = now + timer.delay;
    timer.madeInFrame = frame;
  }
}

void ElementTimers::RunDue(float now, int frame) {
  std::vector<int> ids;
  for (const Timer& timer : timers_) ids.push_back(timer.id);
  // By id: a call may stop or add timers of its own element.
  for (int id : ids) {
    auto found = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& timer) { return timer.id == id; });
    if (found == timers_.end() || !found->due || *found->due > now || found->madeInFrame >= frame) continue;
    std::function<void()> call = found->call;
    if (found->every) {
      // A late frame runs a repeating call once, not once per interval it missed.
      float next = *found->due + *found->every;
      found->due = next > now ? next : now + *found->every;
      found->madeInFrame = frame;
    } else {
      timers_.erase(found);
    }
    call();
  }
}

}  // namespace engine::uitk
