#include "engine/input/input_queue.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_local.h"

namespace engine {
namespace {

constexpr int kNoPointer = -100;

std::vector<PointerEvent>& Pending() {
  static ProcessLocal<std::vector<PointerEvent>> pending;
  return *pending;
}

}  // namespace

void InputQueue::Push(PointerEvent event) {
  if (event.pointerId == kNoPointer) {
    Log::Warning("Input: refused a pointer event with the reserved id " +
                 std::to_string(kNoPointer));
    return;
  }
  Pending().push_back(event);
}

std::vector<PointerEvent> InputQueue::TakeAll() {
  return std::exchange(Pending(), {});
}

}  // namespace engine
