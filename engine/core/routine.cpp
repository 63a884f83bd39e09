#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

WaitCondition NextFrame() {
  int frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

WaitCondition WaitSeconds(float seconds) {
  double due = static_cast<double>(Time::time()) + seconds;
  return {[due] { return Time::time() + 1e-6 >= due; }};
}

WaitCondition WaitRealSeconds(float seconds) {
  double due = Time::realtimeSinceStartup() + seconds;
  return {[due] { return Time::realtimeSinceStartup() + 1e-6 >= due; }};
}

WaitCondition WaitUntil(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

}  // namespace engine
