#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/cancellation_token.h"

namespace engine {

// Cancels the operations that hold its token. Dropping a source never cancels; it only ends its
// links and its pending CancelAfter.
class CancellationSource {
 public:
  CancellationSource();
  // Cancelled when any of the given tokens is (at once when one already is).
  static CancellationSource CreateLinked(const std::vector<CancellationToken>& tokens);

  CancellationSource(CancellationSource&& other) noexcept;
  CancellationSource& operator=(CancellationSource&& other) noexcept;
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;
  ~CancellationSource();

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_ && state_->cancelled(); }
  void Cancel();
  // Cancels once the async loop's clock has moved on by seconds; a later call replaces the time.
  void CancelAfter(double seconds);

 private:
  void DropTimer();

  std::shared_ptr<CancellationState> state_;
  std::vector<CancellationRegistration> links_;
  std::uint64_t timer_ = 0;
};

}  // namespace engine
