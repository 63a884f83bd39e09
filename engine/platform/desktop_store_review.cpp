#include "engine/platform/desktop_store_review.h"

#include "engine/core/main_thread_queue.h"

namespace engine {
namespace {

void AnswerUnsupported(StoreReview::Done done) {
  MainThreadQueue::Post([done = std::move(done)] {
    if (done) done(StoreReviewError::Unsupported);
  });
}

}  // namespace

void DesktopStoreReview::RequestReviewInfo(Done done) {
  AnswerUnsupported(std::move(done));
}

void DesktopStoreReview::LaunchReviewFlow(Done done) {
  AnswerUnsupported(std::move(done));
}

}  // namespace engine
