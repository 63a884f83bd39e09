#include "engine/core/text_input_queue.h"

#include <utility>

#include "engine/core/process_local.h"

namespace engine {
namespace {

struct State {
  std::vector<TextInputEvent> pending;
  bool wanted = false;
};

State& Current() {
  static ProcessLocal<State> state;
  return *state;
}

}  // namespace

void TextInputQueue::Push(TextInputEvent event) {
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
