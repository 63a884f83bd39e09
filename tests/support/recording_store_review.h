#pragma once

#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/platform/store_review.h"

namespace testing_support {

// Answers like a store would, with the answer the test chose, on the next queue drain.
class RecordingStoreReview final : public engine::StoreReview {
 public:
  void RequestReviewInfo(Done done) override {
    ++infoRequests;
    Answer(std::move(done), infoAnswer);
  }
  void LaunchReviewFlow(Done done) override {
    ++launches;
    Answer(std::move(done), launchAnswer);
  }

  engine::StoreReviewError infoAnswer = engine::StoreReviewError::None;
  engine::StoreReviewError launchAnswer = engine::StoreReviewError::None;
  int infoRequests = 0;
  int launches = 0;

 private:
  static void Answer(Done done, engine::StoreReviewError answer) {
    engine::MainThreadQueue::Post([done = std::move(done), answer] {
      if (done) done(answer);
    });
  }
};

}  // namespace testing_support
