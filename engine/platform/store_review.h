#pragma once

#include <functional>

namespace engine {

enum class StoreReviewError {
  None,
  Unsupported,  // no store review service on this device
};

// The store's in-app review prompt. Both steps answer later, from the main loop, never inside
// the call.
class StoreReview {
 public:
  using Done = std::function<void(StoreReviewError)>;

  virtual ~StoreReview() = default;
  // Asks the store whether a review flow can be shown.
  virtual void RequestReviewInfo(Done done) = 0;
  // Shows the review flow prepared by a successful RequestReviewInfo.
  virtual void LaunchReviewFlow(Done done) = 0;
};

}  // namespace engine
