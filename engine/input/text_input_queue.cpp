#include "engine/input/text_input_queue.h"

#include <utility>

#include "engine/core/process_state.h"

namespace engine {
namespace {

struct State {
  std::vector<TextInputEvent> pending;
  bool wanted = false;
};

State& Current() {
  static State state;
  return state;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { Current() = State{}; }), true);

}  // namespace

void TextInputQueue::Push(TextInputEvent event) {
  static_cast<void>(kResetRegistered);
  // Nobody is typing into anything: a stray key must not land in the next field that opens.
  if (!Current().wanted) return;
  Current().pending.push_back(std::move(event));
}

std::vector<TextInputEvent> TextInputQueue::TakeAll() {
  return std::exchange(Current().pending, {});
}

bool TextInputQueue::Wanted() {
  return Current().wanted;
}

void TextInputQueue::SetWanted(bool wanted) {
  Current().wanted = wanted;
  if (!wanted) Current().pending.clear();
}

}  // namespace engine
