/*
 * Checks what the area does when its work fails, is cancelled or overlaps, and follows the flow
 * that gets a parent their first child profile. Tests make the fake store fail or hold its answer,
 * act through the view and step frames until the result has arrived. A failed save becomes a
 * friendly line in the view and a log entry with its code or type. Quiet refreshes keep thirty
 * seconds apart for the same parent. The first-child flow gives its callers one shared task, which
 * can end in success, failure or cancellation.
 */
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/cancellation_source.h"
#include "engine/async/operation_canceled.h"
#include "engine/platform/prefs.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/transport/membership_exception.h"
#include "parent_area_fixture.h"
#include "support/log_capture.h"

namespace {

using parent_area_tests::Child;
using parent_area_tests::ParentAreaTest;
using testing_support::LogCapture;

// The comparison is exact, including the typographic apostrophe, so a plain one would fail the
// tests.
constexpr char kFallback[] =
    "We couldn’t finish that request. Your entered details are still here. Check your connection "
    "and try again.";

struct FriendlyCase {
  const char* code;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FriendlyCase. Failures then name the code instead of printing raw bytes.
void PrintTo(const FriendlyCase& c, std::ostream* os) {
  *os << c.code;
}

class FriendlyTest : public testing::TestWithParam<FriendlyCase> {};

// The status is 400 for each case, so only the code can decide which line is chosen.
TEST_P(FriendlyTest, EachCodeHasItsLine) {
  auto error = std::make_exception_ptr(MembershipException(GetParam().code, 400));
  EXPECT_EQ(MembershipParentSettings::Friendly(error), GetParam().text) << GetParam().code;
}

// Codes may share a line, as account_changed and sign_in_required do.
INSTANTIATE_TEST_SUITE_P(
    Codes, FriendlyTest,
    testing::Values(
        FriendlyCase{"email_resend_unavailable",
                     "We couldn’t confirm your email request. Please check your inbox and junk "
                     "folder before trying again. You can keep playing."},
        FriendlyCase{"email_resend_busy",
                     "Email requests are busy right now. Please try again in a minute."},
        FriendlyCase{"account_deleted",
                     "This parent account is being deleted. Please wait a minute, then sign in "
                     "again."},
        FriendlyCase{"cloud_conflict",
                     "Your profiles changed on another device. Reload your profiles before trying "
                     "again."},
        FriendlyCase{"profile_required",
                     "Keep at least one child profile. You can change its name or avatar."},
        FriendlyCase{"parent_account_not_found",
                     "No account with that email. Check the spelling, or create an account."},
        FriendlyCase{"account_changed", "Please sign in to your parent account again."},
        FriendlyCase{"email_resend_cooldown",
                     "A verification email was recently requested. Please wait a minute before "
                     "trying again."},
        FriendlyCase{"email_resend_daily_limit",
                     "You’ve requested several verification emails today. Please check your inbox "
                     "and junk folder, or try again tomorrow."},
        FriendlyCase{"profiles_limit_reached",
                     "Your account already has 20 child profiles. Edit an existing profile "
                     "instead."},
        FriendlyCase{"parent_email_required",
                     "Please open your parent account and check your email address."},
        FriendlyCase{"sign_in_required", "Please sign in to your parent account again."},
        // Exact match only: no prefixes, no other letter case.
        FriendlyCase{"profile_not_found", kFallback}, FriendlyCase{"Cloud_Conflict", kFallback},
        FriendlyCase{"cloud_conflict_x", kFallback}));

TEST(FriendlyFallbackTest, FailuresWithoutACodeGetTheNeutralLine) {
  EXPECT_EQ(MembershipParentSettings::Friendly(std::make_exception_ptr(std::runtime_error("x"))),
            kFallback);
  // An int has no std::exception base, so Friendly also has to cope with failures that carry no
  // what() text.
  EXPECT_EQ(MembershipParentSettings::Friendly(std::make_exception_ptr(42)), kFallback);
}

class ParentSettingsOperationsTest : public ParentAreaTest {
 protected:
  // Opening runs a quiet refresh, which uses up the first load and starts the thirty-second wait.
  // A failNext set after this call is therefore left for the test's own operation, and the cleared
  // messages leave only what that operation says.
  void OpenWithChildren(std::vector<ParentChildProfile> children) {
    SignIn("parent-1", std::move(children));
    Build();
    OpenSettings();
    view->messages.clear();
  }
};

TEST_F(ParentSettingsOperationsTest, AFailureShowsItsLineLogsItsCodeAndEndsTheBusyState) {
  OpenWithChildren({Child(1)});
  LogCapture log;
  store->failNext = std::make_exception_ptr(MembershipException("profiles_limit_reached", 400));
  // Holding the store keeps the failing save in progress, so the busy state can be checked before
  // the failure is delivered by Release.
  store->Hold();
  view->Save(Child(2), true);
  EXPECT_TRUE(view->busy);
  // An assertion that stops the test, because the next line follows the pointer.
  ASSERT_NE(MembershipOperationView::Instance(), nullptr);
  EXPECT_TRUE(MembershipOperationView::Instance()->working());
  store->Release();
  Frames(3);
  EXPECT_FALSE(view->busy);
  EXPECT_FALSE(MembershipOperationView::Instance()->working());
  EXPECT_EQ(view->Message(),
            "Your account already has 20 child profiles. Edit an existing profile instead.");
  // The log names the step and the raw code, while the parent sees only the friendly line.
  EXPECT_TRUE(log.Contains(
      "[Membership] settings step failed (Saving your child’s profile): profiles_limit_reached"));
  // The page stays as it was.
  EXPECT_EQ(view->page, ParentSettingsPage::Settings);
}

TEST_F(ParentSettingsOperationsTest, AFailureWithoutACodeLogsItsTypeNameAndShowsNoCode) {
  OpenWithChildren({Child(1)});
  LogCapture log;
  store->failNext = std::make_exception_ptr(std::logic_error("secret detail"));
  view->Save(Child(2), true);
  Frames(3);
  EXPECT_EQ(view->Message(), kFallback);
  // Without a code the type name is logged. The exception's own text must stay out of the log, as
  // it may hold private details.
  EXPECT_TRUE(log.Contains("settings step failed (Saving your child’s profile): std::logic_error"));
  EXPECT_FALSE(log.Contains("secret detail"));
}

TEST_F(ParentSettingsOperationsTest, ACancellationFromElsewhereSaysNothingElseWasChanged) {
  OpenWithChildren({Child(1)});
  // The store raises this cancellation while the area is alive and did not ask for it, so the
  // parent still gets a line, but not the one for a failure.
  store->failNext = std::make_exception_ptr(engine::OperationCanceled());
  view->Save(Child(2), true);
  Frames(3);
  EXPECT_EQ(view->Message(), "Nothing else was changed. You can try again when you’re ready.");
  EXPECT_FALSE(view->busy);
}

TEST_F(ParentSettingsOperationsTest, TheAreaEndingDuringAnOperationReportsNothing) {
  OpenWithChildren({Child(1)});
  store->Hold();
  view->Save(Child(2), true);
  Frames(1);
  LogCapture log;
  auto* fakeView = view;
  // Counted while the save is still held; what the save brings after the area has ended must not
  // raise it.
  int messages = static_cast<int>(fakeView->messages.size());
  // The controller ends while its view stays, so the view would show anything it was sent.
  engine::GameObject::Destroy(area);
  Frames(1);
  store->Release();
  Frames(3);
  EXPECT_EQ(static_cast<int>(fakeView->messages.size()), messages);
  EXPECT_FALSE(log.Contains("settings step failed"));
  // The operation view is still there after the area has gone, so an abandoned save has to end its
  // working state too, or it would stay up for good.
  EXPECT_FALSE(MembershipOperationView::Instance()->working());
  EXPECT_EQ(visibility.back(), false);
}

TEST_F(ParentSettingsOperationsTest, ASaveDuringAnotherOperationIsDropped) {
  OpenWithChildren({Child(1)});
  store->Hold();
  view->Save(Child(2), true);
  Frames(1);
  // As if the view had not dropped it: the controller itself drops it.
  view->busy = false;
  view->messages.clear();
  view->Save(Child(3), true);
  // Put back because the first save is still held and really is running.
  view->busy = true;
  store->Release();
  Frames(3);
  // The second save is dropped, not queued. The list began with Child(1), so one write leaves two
  // children, and Child(3) never appears.
  EXPECT_EQ(store->writes, 1);
  ASSERT_EQ(store->list.profiles.size(), 2u);
  EXPECT_EQ(store->list.profiles[1].id, Child(2).id);
  EXPECT_TRUE(view->messages.empty());
}

TEST_F(ParentSettingsOperationsTest, ASaveSelectsTheStoredChildAndShowsProfiles) {
  OpenWithChildren({Child(1)});
  // Saved while Settings is showing and Child(1) is selected; success moves both the page and the
  // selection.
  view->Save(Child(2, "Mia"), true);
  Frames(3);
  EXPECT_EQ(view->page, ParentSettingsPage::Profiles);
  EXPECT_EQ(selections.back()->name, "Mia");
  EXPECT_EQ(view->snapshot->Selected->id, Child(2).id);
}

TEST_F(ParentSettingsOperationsTest, QuietRefreshRunsAtMostOncePerThirtySeconds) {
  OpenWithChildren({Child(1)});
  ASSERT_EQ(store->loads, 1);
  area->Close();
  // 20 seconds after the load is still within the limit, so reopening doesn't load. The 11 seconds
  // below bring it to 31, and the next opening does. Closing the area doesn't restart the count.
  runtime.StepSeconds(20);
  (void)area->OpenFromParentAreaAsync({});
  Frames(2);
  EXPECT_EQ(store->loads, 1);
  area->Close();
  runtime.StepSeconds(11);
  (void)area->OpenFromParentAreaAsync({});
  Frames(2);
  EXPECT_EQ(store->loads, 2);
}

// A failed attempt starts the wait just like a successful one. Otherwise the refresh tried on each
// frame would call the failing store again and again.
TEST_F(ParentSettingsOperationsTest, AFailingQuietRefreshIsRetriedOnlyAfterThirtySeconds) {
  SignIn("parent-1", {Child(1)});
  store->failNext = std::make_exception_ptr(MembershipException("service_unavailable", 503));
  Build();
  LogCapture log;
  // Closed: the per-frame main-menu refresh tries once, fails, and waits.
  Frames(2);
  EXPECT_EQ(store->loads, 1);
  EXPECT_TRUE(log.Contains("[Membership] child profiles unavailable: service_unavailable"));
  // Two frames and 29 seconds are just short of the limit; another 1.5 seconds take it past 30.
  runtime.StepSeconds(29);
  EXPECT_EQ(store->loads, 1);
  runtime.StepSeconds(1.5f);
  EXPECT_EQ(store->loads, 2);
  // Loaded now: the closed area stops refreshing while the revision holds.
  runtime.StepSeconds(90);
  EXPECT_EQ(store->loads, 2);
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back()->id, Child(1).id);
}

TEST_F(ParentSettingsOperationsTest, AQuietRefreshFailingOpenShowsItsLine) {
  SignIn("parent-1", {Child(1)});
  Build();
  // Set before a frame has run, so the refresh started by opening is the one that fails.
  store->failNext = std::make_exception_ptr(MembershipException("sign_in_required", 401));
  (void)area->OpenFromParentAreaAsync({});
  Frames(3);
  EXPECT_EQ(view->Message(),
            "Please sign in again in Parent account to load your child profiles. Your saved "
            "profiles have not been deleted.");
  // This code has a line of its own in Friendly, but a quiet refresh doesn't use it. Only the lost
  // sign-in gets a special text here; this failure gets the general loading line.
  store->failNext = std::make_exception_ptr(MembershipException("cloud_conflict", 409));
  // The open area tries again by itself once the limit has passed, without being reopened.
  runtime.StepSeconds(31);
  EXPECT_EQ(view->Message(),
            "We couldn’t load your child profiles. You can still use settings and try loading "
            "profiles again.");
}

TEST_F(ParentSettingsOperationsTest, AQuietRefreshFailingAfterTheRevisionMovedIsSilent) {
  SignIn("parent-1", {Child(1)});
  Build();
  // Keeps the load for parent-1 unfinished while parent-2 signs in, so its failure arrives for a
  // parent who is no longer there.
  store->Hold();
  store->failNext = std::make_exception_ptr(MembershipException("service_unavailable", 503));
  (void)area->OpenFromParentAreaAsync({});
  Frames(1);
  SignIn("parent-2", {Child(7)});
  store->Release();
  Frames(3);
  EXPECT_NE(view->Message(),
            "We couldn’t load your child profiles. You can still use settings and try loading "
            "profiles again.");
  // The next refresh for the new parent came at once.
  EXPECT_EQ(view->snapshot->Profiles.at(0).id, Child(7).id);
}

TEST_F(ParentSettingsOperationsTest, AStoredSelectionThatNoLongerExistsGivesWayToTheFirstChild) {
  SignIn("parent-1", {Child(1), Child(2)});
  Build();
  // Stored before the first load, which then returns only children 1 and 2 and can't match it.
  engine::Prefs::SetString(*area->SelectionKey(), Child(9).id);
  OpenSettings();
  EXPECT_EQ(view->snapshot->Selected->id, Child(1).id);
  // The replacement is written back too, so the missing child isn't looked up again at the next
  // start.
  EXPECT_EQ(engine::Prefs::GetString(*area->SelectionKey()), Child(1).id);
}

TEST_F(ParentSettingsOperationsTest, OneFailingObserverDoesNotStopTheOthers) {
  OpenWithChildren({Child(1), Child(2)});
  LogCapture log;
  std::vector<std::string> heard;
  bindings->ChildSelected = [](std::optional<ParentChildProfile>) {
    throw std::runtime_error("app failed");
  };
  area->SelectedChildChanged().Subscribe([](auto) { throw std::runtime_error("first failed"); });
  // Subscribed after the observer that throws, so it hears the child only if each failure is
  // caught separately.
  area->SelectedChildChanged().Subscribe(
      [&](std::optional<ParentChildProfile> child) { heard.push_back(child->id); });
  view->Tap("select", Child(2).id);
  EXPECT_EQ(heard, std::vector<std::string>{Child(2).id});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Parent profile selection observer failed."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Parent profile avatar observer failed."));
}

class FirstProfileFlowTest : public ParentAreaTest {};

// The failure is thrown by the call itself, so there is no task to step or to inspect.
TEST_F(FirstProfileFlowTest, SignedOutFailsAtOnceWithSignInRequired) {
  Build();
  try {
    (void)area->EnsureFirstChildProfileAsync({});
    FAIL() << "no failure";
  } catch (const MembershipException& failure) {
    EXPECT_EQ(failure.Code(), "sign_in_required");
  }
  EXPECT_FALSE(area->IsOpen());
}

TEST_F(FirstProfileFlowTest, CallersShareOneTaskAndAnExistingChildCompletesIt) {
  SignIn("parent-1", {Child(1), Child(2)});
  Build();
  // Without the hold, the load could finish before both callers have joined.
  store->Hold();
  auto first = area->EnsureFirstChildProfileAsync({});
  auto second = area->EnsureFirstChildProfileAsync({});
  // Equal states mean that both callers hold the same task, not two that happen to end alike.
  EXPECT_EQ(first.state(), second.state());
  EXPECT_EQ(view->page, ParentSettingsPage::FirstProfile);
  EXPECT_FALSE(view->snapshot->ProfilesLoaded);
  EXPECT_TRUE(area->IsOpen());
  store->Release();
  Frames(3);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  // With several children the first in the list completes the flow, and no form has to be filled
  // in.
  EXPECT_EQ(first.Result().id, Child(1).id);
  EXPECT_FALSE(area->IsOpen());
  EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
  EXPECT_EQ(selections.back()->id, Child(1).id);
}

TEST_F(FirstProfileFlowTest, WithoutChildrenTheFormCreatesTheFirstOne) {
  SignIn("parent-1");
  Build();
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(3);
  ASSERT_EQ(view->page, ParentSettingsPage::FirstProfile);
  EXPECT_TRUE(view->snapshot->ProfilesLoaded);
  // An empty form profile means that a new child is being created, not an existing one edited.
  EXPECT_FALSE(view->formProfile.has_value());
  // Opening and closing are refused while the flow runs.
  area->Close();
  EXPECT_TRUE(area->IsOpen());
  view->Save(Child(4, "Noa"), true);
  Frames(3);
  ASSERT_TRUE(flow.IsCompletedSuccessfully());
  EXPECT_EQ(flow.Result().name, "Noa");
  EXPECT_FALSE(area->IsOpen());
  EXPECT_EQ(store->list.profiles.size(), 1u);
}

TEST_F(FirstProfileFlowTest, CallerCancellationHidesTheAreaOnTheNextFrame) {
  SignIn("parent-1");
  Build();
  engine::CancellationSource caller;
  auto flow = area->EnsureFirstChildProfileAsync(caller.Token());
  Frames(3);
  ASSERT_TRUE(area->IsOpen());
  caller.Cancel();
  // The caller's task ends inside Cancel, but the area is hidden only when the next frame runs.
  // Code that reacts to the task can still find the area open.
  EXPECT_TRUE(flow.IsCanceled());
  EXPECT_TRUE(area->IsOpen());
  Frames(1);
  EXPECT_FALSE(area->IsOpen());
  EXPECT_EQ(visibility.back(), false);
  // A new flow may start afterwards.
  auto next = area->EnsureFirstChildProfileAsync({});
  // A different state proves that the cancelled task isn't handed out again.
  EXPECT_NE(next.state(), flow.state());
}

TEST_F(FirstProfileFlowTest, SignOutMidFlowFailsWithAccountChangedAndAsksForSignIn) {
  SignIn("parent-1");
  Build();
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(3);
  SignOut();
  Frames(1);
  ASSERT_TRUE(flow.IsFaulted());
  try {
    // Result throws the stored failure again, which is how its code can be read.
    flow.Result();
  } catch (const MembershipException& failure) {
    EXPECT_EQ(failure.Code(), "account_changed");
  }
  // The task has failed, but the page stays up and asks the parent to sign in.
  EXPECT_EQ(view->page, ParentSettingsPage::FirstProfile);
  EXPECT_TRUE(view->profileNeedsSignIn);
  EXPECT_TRUE(area->IsOpen());
  // The flow stays until it is skipped: only its actions pass.
  view->Tap("close");
  EXPECT_TRUE(area->IsOpen());
  view->Tap("skip-first-profile");
  Frames(1);
  EXPECT_FALSE(area->IsOpen());
}

TEST_F(FirstProfileFlowTest, AnOperationLosingTheSignInFailsTheFlow) {
  SignIn("parent-1");
  Build();
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(3);
  // Here the account itself doesn't change; the save is what reports the lost sign-in. It ends the
  // flow as a sign-out would, and the parent also sees the line for it.
  store->failNext = std::make_exception_ptr(MembershipException("sign_in_required", 401));
  view->Save(Child(1), true);
  Frames(3);
  ASSERT_TRUE(flow.IsFaulted());
  EXPECT_TRUE(view->profileNeedsSignIn);
  EXPECT_EQ(view->Message(), "Please sign in to your parent account again.");
}

TEST_F(FirstProfileFlowTest, SkipDefersTheCheckpointHidesAndCancels) {
  SignIn("parent-1");
  Build();
  LogCapture log;
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(3);
  view->Tap("skip-first-profile");
  // No frame is needed: a skip cancels the task and hides the area within the tap, unlike a
  // cancellation by the caller.
  EXPECT_TRUE(flow.IsCanceled());
  EXPECT_FALSE(area->IsOpen());
  EXPECT_TRUE(log.Contains("[Membership] first child profile deferred for this session"));
}

TEST_F(FirstProfileFlowTest, TheAreaEndingCancelsTheFlow) {
  SignIn("parent-1");
  Build();
  auto flow = area->EnsureFirstChildProfileAsync({});
  Frames(1);
  // Destroys the whole object, not just the component. The task has to be cancelled then, or a
  // caller awaiting it would never continue.
  engine::GameObject::Destroy(&area->gameObject());
  Frames(1);
  EXPECT_TRUE(flow.IsCanceled());
  EXPECT_EQ(visibility.back(), false);
}

}  // namespace
