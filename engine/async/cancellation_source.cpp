#include "engine/async/cancellation_source.h"

#include <utility>

#include "engine/async/async_loop.h"

namespace engine {

CancellationSource::CancellationSource() : state_(std::make_shared<CancellationState>()) {}

CancellationSource CancellationSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
  CancellationSource linked;
  std::weak_ptr<CancellationState> child = linked.state_;
  for (const auto& token : tokens) {
    linked.links_.push_back(token.Register([child] {
      if (auto state = child.lock()) state->Cancel();
    }));
  }
  return linked;
}

CancellationSource::CancellationSource(CancellationSource&& other) noexcept
    : state_(std::move(other.state_)),
      links_(std::move(other.links_)),
      timer_(std::exchange(other.timer_, 0)) {}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
  if (this != &other) {
    DropTimer();
    state_ = std::move(other.state_);
    links_ = std::move(other.links_);
    timer_ = std::exchange(other.timer_, 0);
  }
  return *this;
}

CancellationSource::~CancellationSource() {
  DropTimer();
}

void CancellationSource::Cancel() {
  DropTimer();
  if (state_) state_->Cancel();
}

void CancellationSource::CancelAfter(double seconds) {
  if (!state_ || state_->cancelled()) return;
  DropTimer();
  std::weak_ptr<CancellationState> target = state_;
  timer_ = AsyncLoop::At(AsyncLoop::Now() + seconds, [target] {
    if (auto state = target.lock()) state->Cancel();
  });
}

void CancellationSource::DropTimer() {
  if (timer_) AsyncLoop::CancelTimer(std::exchange(timer_, 0));
}

}  // namespace engine
