#include "engine/async/cancellation_token.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"

namespace engine {

void CancellationState::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& [id, callback] : callbacks) {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("Cancellation callback failed: ") + e.what());
    }
  }
}

std::uint64_t CancellationState::Add(std::function<void()> callback) {
  std::uint64_t id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  return id;
}

void CancellationState::Remove(std::uint64_t id) {
  callbacks_.erase(id);
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Unregister();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Unregister() {
  if (auto state = state_.lock()) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  if (state_->cancelled()) {
    callback();
    return {};
  }
  std::uint64_t id = state_->Add(std::move(callback));
  return CancellationRegistration(state_, id);
}

}  // namespace engine
