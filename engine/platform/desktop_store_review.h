#pragma once

#include "engine/platform/store_review.h"

namespace engine {

// There is no store on the desktop: every request answers Unsupported.
class DesktopStoreReview final : public StoreReview {
 public:
  void RequestReviewInfo(Done done) override;
  void LaunchReviewFlow(Done done) override;
};

}  // namespace engine
