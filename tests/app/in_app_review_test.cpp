#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/review/in_app_review_control.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "support/log_capture.h"
#include "support/recording_store_review.h"
#include "support/test_runtime.h"

namespace {

using namespace std::chrono_literals;

class InAppReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::SetStoreReview(store);
    start = test.clock().UtcNow();
  }

  // Its start runs in the frame stepped here, and the first start's moment is taken then.
  InAppReviewControl& Make() {
    engine::GameObject::Create("InAppReview")->AddComponent<InAppReviewControl>();
    test.Step();
    return *InAppReviewControl::Instance();
  }

  testing_support::TestRuntime test;
  std::shared_ptr<testing_support::RecordingStoreReview> store =
      std::make_shared<testing_support::RecordingStoreReview>();
  engine::Clock::TimePoint start;
};

TEST_F(InAppReviewTest, ReviewDaysAreThreeSevenFourteenAndEveryThirtieth) {
  InAppReviewControl& review = Make();
  start = test.clock().UtcNow();
  EXPECT_TRUE(engine::Prefs::HasKey(InAppReviewControl::kDateInitializedKey));
  struct Case {
    std::chrono::seconds since;
    bool allowed;
  };
  for (const Case& c : {Case{0s, false}, Case{2 * 24h + 23h, false}, Case{3 * 24h + 5h, true},
                        Case{6 * 24h + 23h, false}, Case{7 * 24h, true}, Case{14 * 24h, true},
                        Case{29 * 24h, false}, Case{30 * 24h, true}, Case{45 * 24h, false},
                        Case{60 * 24h, true}, Case{-30 * 24h, false}}) {
    test.clock().SetUtcNow(start + c.since);
    EXPECT_EQ(review.AllowReview(), c.allowed) << c.since.count() / 3600 << " h";
  }
}

TEST_F(InAppReviewTest, TheStartDateIsKeptAcrossRunsInIsoForm) {
  test.clock().SetUtcNow(start - 3 * 24h);
  engine::Prefs::SetString(InAppReviewControl::kDateInitializedKey, "2025-12-29T00:00:00Z");
  test.clock().SetUtcNow(start);
  InAppReviewControl& review = Make();
  EXPECT_TRUE(review.AllowReview());  // 2026-01-01 is day 3
  EXPECT_EQ(engine::Prefs::GetString(InAppReviewControl::kDateInitializedKey),
            "2025-12-29T00:00:00Z");
}

TEST_F(InAppReviewTest, AnUnreadableStoredDateCountsAsNowAndIsRewritten) {
  engine::Prefs::SetString(InAppReviewControl::kDateInitializedKey, "29/12/2025 00:00:00");
  InAppReviewControl& review = Make();
  start = test.clock().UtcNow();
  EXPECT_FALSE(review.AllowReview());
  EXPECT_EQ(engine::Prefs::GetString(InAppReviewControl::kDateInitializedKey),
            review.startDate.ToIso());
  test.clock().SetUtcNow(start + 3 * 24h);
  EXPECT_TRUE(review.AllowReview());
}

TEST_F(InAppReviewTest, AnUnreadableDateIsLoggedCleanedUnderItsOwnKey) {
  engine::Prefs::SetString(InAppReviewControl::kDateInitializedKey,
                           "garbage\n[ERROR] forged line\r");
  testing_support::LogCapture log;
  Make();
  ASSERT_TRUE(log.Contains(engine::LogLevel::Warning, "DateInitialized"));
  for (const testing_support::LogCapture::Line& line : log.lines()) {
    EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("firstLogin"), std::string::npos) << line.text;
  }
  EXPECT_TRUE(log.Contains("garbage?[ERROR] forged line?"));
}

TEST_F(InAppReviewTest, TheStoreIsAskedOneSecondLaterAndTheFlowLaunchedOnASuccess) {
  InAppReviewControl& review = Make();
  review.CallReview();
  test.StepSeconds(0.9f);
  EXPECT_EQ(store->infoRequests, 0);
  test.StepSeconds(0.2f);
  EXPECT_EQ(store->infoRequests, 1);
  test.Step(2);
  EXPECT_EQ(store->launches, 1);

  store->infoAnswer = engine::StoreReviewError::Unsupported;
  review.CallReview();
  test.StepSeconds(1.5f);
  EXPECT_EQ(store->infoRequests, 2);
  EXPECT_EQ(store->launches, 1);
}

TEST_F(InAppReviewTest, ASecondCopyDestroysItselfAndTheFirstStays) {
  InAppReviewControl& first = Make();
  engine::GameObject::Create("InAppReview")->AddComponent<InAppReviewControl>();
  test.Step(2);
  EXPECT_EQ(InAppReviewControl::Instance(), &first);
}

}  // namespace
