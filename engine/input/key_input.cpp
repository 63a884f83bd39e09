#include "engine/input/key_input.h"

#include "engine/core/process_local.h"

namespace engine {
namespace {

std::vector<KeyInput>& Pending() {
  static ProcessLocal<std::vector<KeyInput>> pending;
  return *pending;
}

}  // namespace

void KeyInputQueue::Push(KeyInput input) {
  // Nothing reads keys while no panel shows; keep only the latest few.
  constexpr std::size_t kKept = 256;
  std::vector<KeyInput>& pending = Pending();
  if (pending.size() >= kKept) pending.erase(pending.begin());
  pending.push_back(std::move(input));
}

std::vector<KeyInput> KeyInputQueue::TakeAll() {
  std::vector<KeyInput> taken;
  taken.swap(Pending());
  return taken;
}

}  // namespace engine
