#include "membership/links/membership_external_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/cancellation_source.h"
#include "engine/async/operation_canceled.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/app_info.h"
#include "engine/uitk/label.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/operation/membership_operation_view.h"
#include "support/test_runtime.h"

namespace {

using Links = MembershipExternalLinks;

constexpr char kStorePage[] = "https://apps.apple.com/app/id1650000001";
constexpr char kTerms[] = "https://pellmoor.example/terms";

// A parent gate the test answers, and a link opener that records what it is handed.
class MembershipExternalLinksTest : public ::testing::Test {
 protected:
  MembershipExternalLinksTest() {
    engine::Screen::SetSize(1600, 900);
    owner = engine::GameObject::Create("Card");
    engine::AppInfo::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerSucceeds;
    });
  }

  Links::ConfirmParent Gate() {
    return [this](engine::CancellationToken) {
      ++gatesShown;
      gate.emplace();
      return gate->GetTask();
    };
  }
  static std::optional<std::string> MessageShown() {
    const MembershipOperationView* view = MembershipOperationView::Instance();
    if (!view || !view->visible()) return std::nullopt;
    return view->card().title->text();
  }

  testing_support::TestRuntime test;
  engine::GameObject* owner = nullptr;
  std::vector<std::string> opened;
  bool openerSucceeds = true;
  int gatesShown = 0;
  std::optional<engine::TaskCompletionSource<bool>> gate;
};

TEST_F(MembershipExternalLinksTest, ASecondRequestWhileTheGateIsOpenIsRefusedQuietly) {
  const engine::Task<bool> first = Links::OpenAsync(owner, kStorePage, Gate(), {});
  const engine::Task<bool> second = Links::OpenAsync(owner, kTerms, Gate(), {});
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_FALSE(second.Result());
  EXPECT_EQ(gatesShown, 1);
  EXPECT_TRUE(Links::Opening()) << "still waiting for the gate";
  gate->TrySetResult(true);
  test.Step();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_TRUE(first.Result());
  EXPECT_EQ(opened, std::vector<std::string>{kStorePage});
  EXPECT_FALSE(Links::Opening());
  EXPECT_EQ(MessageShown(), std::nullopt);
}

TEST_F(MembershipExternalLinksTest, ALinkOffTheAllowListIsRefusedWithoutTheGate) {
  for (const char* url : {"https://apps.apple.com/app/id1650000099", "https://example.org/",
                          "https://pellmoor.example/terms/", "", "javascript:alert(1)"}) {
    const engine::Task<bool> task = Links::OpenAsync(owner, url, Gate(), {});
    ASSERT_TRUE(task.IsCompleted()) << url;
    EXPECT_FALSE(task.Result()) << url;
  }
  EXPECT_EQ(gatesShown, 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(Links::Opening());
  EXPECT_EQ(MessageShown(), std::nullopt);
}

TEST_F(MembershipExternalLinksTest, AGateThatSaysNoOrIsCancelledLeavesNoMessage) {
  enum class Ends { No, Cancelled, CancelledByToken };
  for (Ends ends : {Ends::No, Ends::Cancelled, Ends::CancelledByToken}) {
    engine::CancellationSource source;
    Links::ConfirmParent confirm = Gate();
    if (ends == Ends::CancelledByToken) {
      confirm = [](engine::CancellationToken token) -> engine::Task<bool> {
        token.ThrowIfCancellationRequested();
        co_return true;
      };
      source.Cancel();
    }
    const engine::Task<bool> task = Links::OpenAsync(owner, kTerms, confirm, source.Token());
    if (ends == Ends::No) gate->TrySetResult(false);
    if (ends == Ends::Cancelled) gate->TrySetCanceled();
    test.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_FALSE(Links::Opening()) << static_cast<int>(ends);
    EXPECT_EQ(MessageShown(), std::nullopt) << static_cast<int>(ends);
  }
  EXPECT_TRUE(opened.empty());
  const engine::Task<bool> after = Links::OpenAsync(owner, kTerms, {}, {});
  ASSERT_TRUE(after.IsCompleted());
  EXPECT_TRUE(after.Result()) << "a new request is taken after each end";
}

TEST_F(MembershipExternalLinksTest, AnOpenerOrGateThatFailsShowsTheMessage) {
  openerSucceeds = false;
  const engine::Task<bool> refused = Links::OpenAsync(owner, kStorePage, {}, {});
  test.Step();
  ASSERT_TRUE(refused.IsCompleted());
  EXPECT_FALSE(refused.Result());
  EXPECT_EQ(MessageShown(), "We couldn't open the link");
  EXPECT_FALSE(Links::Opening());
  MembershipOperationView::Close(owner);

  const engine::Task<bool> broken =
      Links::OpenAsync(owner, kTerms,
                       [](engine::CancellationToken) -> engine::Task<bool> {
                         throw std::runtime_error("gate gone");
                         co_return true;
                       },
                       {});
  test.Step();
  ASSERT_TRUE(broken.IsCompleted());
  EXPECT_FALSE(broken.Result());
  EXPECT_EQ(MessageShown(), "We couldn't open the link");
  EXPECT_FALSE(Links::Opening());
  EXPECT_EQ(opened, std::vector<std::string>{kStorePage});
}

TEST_F(MembershipExternalLinksTest, TheLinkIsCheckedAgainAfterTheGate) {
  const engine::Task<bool> task = Links::OpenAsync(owner, kStorePage, Gate(), {});
  // The store link of this collection changes form while the gate is open.
  MembershipCollectionPolicy::SetAndroidStore(true);
  gate->TrySetResult(true);
  test.Step();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(MessageShown(), std::nullopt);
  EXPECT_FALSE(Links::Opening());
}

}  // namespace
