#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/process_state.h"
#include "engine/platform/desktop_notifications.h"
#include "engine/platform/platform.h"
#include "support/log_capture.h"
#include "support/recording_analytics.h"

namespace {

using engine::MainThreadQueue;
using engine::Platform;

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() { engine::ProcessState::ResetAll(); }
  ~PlatformTest() override { engine::ProcessState::ResetAll(); }
};

TEST_F(PlatformTest, DesktopStoreReviewAnswersUnsupportedOnALaterDrain) {
  std::vector<engine::StoreReviewError> answers;
  Platform::StoreReview().RequestReviewInfo([&](auto error) { answers.push_back(error); });
  Platform::StoreReview().LaunchReviewFlow([&](auto error) { answers.push_back(error); });
  EXPECT_TRUE(answers.empty());
  MainThreadQueue::Drain();
  EXPECT_EQ(answers, (std::vector{engine::StoreReviewError::Unsupported,
                                  engine::StoreReviewError::Unsupported}));
}

TEST_F(PlatformTest, DesktopAnalyticsLogsEventsAndFindsItsDependencies) {
  testing_support::LogCapture log;
  Platform::Analytics().LogEvent("GameStart", {{"GameName", "Time_Quiz"}});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameStart GameName=Time_Quiz"));
  std::optional<engine::AnalyticsDependencies> status;
  Platform::Analytics().CheckDependencies([&](auto answer) { status = answer; });
  EXPECT_FALSE(status);
  MainThreadQueue::Drain();
  EXPECT_EQ(status, engine::AnalyticsDependencies::Available);
}

TEST_F(PlatformTest, DesktopNotificationsKeepWhatAPhoneWouldShow) {
  engine::DesktopNotifications notifications;
  testing_support::LogCapture log;
  notifications.RegisterChannel("reminder_channel_id", "Notification Channel",
                                "Reminder notifications");
  int first = notifications.Schedule("Coins", "Come back", engine::Clock::TimePoint{});
  int second = notifications.Schedule("Coins", "Again", engine::Clock::TimePoint{});
  EXPECT_NE(first, second);
  ASSERT_EQ(notifications.Scheduled().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "reminder_channel_id"));
  notifications.CancelAll();
  EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST_F(PlatformTest, AnInstalledFakeServesUntilAReset) {
  auto fake = std::make_shared<testing_support::RecordingAnalytics>();
  Platform::SetAnalytics(fake);
  Platform::Analytics().LogEvent("GameEnd", {});
  EXPECT_EQ(fake->events.size(), 1u);
  engine::ProcessState::ResetAll();
  testing_support::LogCapture log;
  Platform::Analytics().LogEvent("GameEnd", {});
  EXPECT_EQ(fake->events.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameEnd"));
}

TEST(MainThreadQueueTest, RunsInOrderAndLeavesWorkPostedDuringADrainForTheNext) {
  engine::ProcessState::ResetAll();
  std::vector<int> ran;
  MainThreadQueue::Post([&] {
    ran.push_back(1);
    MainThreadQueue::Post([&] { ran.push_back(3); });
  });
  MainThreadQueue::Post([&] { ran.push_back(2); });
  MainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector{1, 2}));
  MainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector{1, 2, 3}));
}

TEST(MainThreadQueueTest, AFailingItemKeepsTheRestQueuedInOrder) {
  engine::ProcessState::ResetAll();
  std::vector<int> ran;
  MainThreadQueue::Post([&] {
    ran.push_back(1);
    MainThreadQueue::Post([&] { ran.push_back(4); });
  });
  MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
  MainThreadQueue::Post([&] { ran.push_back(3); });
  EXPECT_THROW(MainThreadQueue::Drain(), std::runtime_error);
  EXPECT_EQ(MainThreadQueue::Pending(), 2u);
  MainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector{1, 3, 4}));
  MainThreadQueue::Post([&] { ran.push_back(9); });
  engine::ProcessState::ResetAll();
  MainThreadQueue::Drain();
  EXPECT_EQ(ran, (std::vector{1, 3, 4}));
}

}  // namespace
