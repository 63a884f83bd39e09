#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace engine::uitk {

// The timed calls of one element. A timer made while the element is in no panel waits, its clock
// not running, until the element is added to one; a call never runs in the frame it was made in.
class ElementTimers {
 public:
  // `every` repeats the call at that interval after the first; none runs it once.
  int Add(float delay, std::optional<float> every, std::function<void()> call);
  void Stop(int id);
  bool Pending(int id) const;
  bool empty() const { return timers_.empty(); }
  void Clear() { timers_.clear(); }

  // The element is in a panel from `now`, in frame `frame`: waiting timers start counting.
  void Start(float now, int frame);
  // Runs the calls that are due; a repeating one runs at most once a frame.
  void RunDue(float now, int frame);

 private:
  struct Timer {
    int id;
    float delay;
    std::optional<float> every;
    std::function<void()> call;
    std::optional<float> due;  // none while waiting for a panel
    int madeInFrame = 0;
  };

  std::vector<Timer> timers_;
  int nextId_ = 1;
};

}  // namespace engine::uitk
