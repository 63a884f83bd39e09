#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !awoken_ || destroyed_) return;
  if (enabled && Lifecycle::CanWake(*owner_) && !enableCalled_) {
    enableCalled_ = true;
    Lifecycle::SafeCall(*this, &Component::OnEnable, "OnEnable");
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    Lifecycle::SafeCall(*this, &Component::OnDisable, "OnDisable");
  }
}

void Component::Schedule(InvokeKey key, float seconds, std::function<void()> call) {
  Runtime& runtime = Runtime::Current();
  double due = runtime.time_ + std::max(0.0f, seconds);
  runtime.invocations_.push_back({Ref<Component>(this), key, due, runtime.nextSequence_++,
                                  runtime.frameCount_, std::move(call)});
}

void Component::CancelScheduled(const InvokeKey& key) {
  std::erase_if(Runtime::Current().invocations_, [&](const Runtime::Invocation& i) {
    return i.target.get() == this && i.key == key;
  });
}

void Component::CancelInvoke() {
  std::erase_if(Runtime::Current().invocations_,
                [&](const Runtime::Invocation& i) { return i.target.get() == this; });
}

bool Component::IsScheduled(const InvokeKey& key) const {
  const auto& list = Runtime::Current().invocations_;
  return std::any_of(list.begin(), list.end(), [&](const Runtime::Invocation& i) {
    return i.target.get() == this && i.key == key;
  });
}

bool Component::IsInvoking() const {
  const auto& list = Runtime::Current().invocations_;
  return std::any_of(list.begin(), list.end(),
                     [&](const Runtime::Invocation& i) { return i.target.get() == this; });
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  Runtime& runtime = Runtime::Current();
  auto handle = routine.Release();
  if (!handle) return {};
  auto state = std::make_shared<RoutineState>();
  handle.promise().state = state;
  state->leaf = handle;
  std::uint64_t id = runtime.nextRoutineId_++;
  runtime.routines_.push_back({id, Ref<Component>(this), handle, state});
  // A routine runs at once up to its first wait.
  state->leaf.resume();
  if (state->finished) runtime.StopRoutine(id);
  return RoutineHandle(id);
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (handle) Runtime::Current().StopRoutine(handle.id());
}

void Component::StopAllCoroutines() {
  Runtime::Current().DestroyRoutinesOf(this);
}

}  // namespace engine
