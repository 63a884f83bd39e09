#include "engine/input/key_input.h"

#include "engine/core/process_state.h"

namespace engine {
namespace {

std::vector<KeyInput>& Pending() {
  static std::vector<KeyInput> pending;
  return pending;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { Pending().clear(); }), true);

}  // namespace

void KeyInputQueue::Push(KeyInput input) {
  static_cast<void>(kResetRegistered);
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
