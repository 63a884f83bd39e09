/*
 * Runs the account card's steps against a fake backend and checks what the parent is left with:
 * the card's status line, the operation overlay, the log and whether the card is still open. A
 * step begins at the view, which hands its input to the modal; the modal calls the backend, then
 * the account finisher, and is busy until both are done. Tests stop a step halfway by holding a
 * backend request or by installing a finisher that waits or throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/root/parent_area_hooks.h"
#include "engine/async/cancellation_token.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/text_field.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "membership/membership_runtime.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/transport/membership_exception.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "support/log_capture.h"
#include "ui_host_fixture.h"

namespace {

using membership_ui_tests::UiHostFixture;

class MembershipAccountModalTest : public UiHostFixture {
 protected:
  // The finisher has to be in place before a test submits the form, since a sign-in runs it as its
  // last part. Tests that need a failing or waiting finisher install their own over this one.
  void SetUp() override {
    StartMembership();
    // The parent area's first-profile step after a sign-in has tests of its own; here it is done
    // at once.
    ParentAreaHooks::InstallAccountFinisher(
        [](engine::CancellationToken) { return engine::CompletedTask(); });
    OrvaneMembershipUiHost::OpenSettingsAccount();
    Step();
  }
  MembershipAccountModal& card() { return host().Account(); }
  void Fill(const std::string& email, const std::string& password) {
    view()->root()->Q<engine::uitk::TextField>("account-email")->SetValue(email);
    view()->root()->Q<engine::uitk::TextField>("account-password")->SetValue(password);
  }
  // Counts requests already received by exact path; each match adds 1 because the comparison
  // converts to an integer.
  int Calls(const std::string& path) {
    int count = 0;
    for (const auto& request : backend().Received()) count += request.path == path;
    return count;
  }
  // The overlay serves both as progress display and as message box, so being visible is not
  // enough: it must also have stopped working. No overlay at all counts as no message.
  bool OverlayShowsMessage() {
    MembershipOperationView* overlay = MembershipOperationView::Instance();
    return overlay && overlay->visible() && !overlay->working();
  }
  std::string OverlayBody() { return MembershipOperationView::Instance()->card().body->text(); }
  void WaitIdle() { ASSERT_TRUE(StepUntil([&] { return !card().Busy(); })); }
};

TEST_F(MembershipAccountModalTest, WhileAStepRunsASecondSubmitAndCloseAreIgnored) {
  backend().AddAccount("parent@example.com", "secret-1");
  // Keeps the reply back, so the step is certain to be still running when the second submit and
  // the close arrive.
  backend().HoldNext("/Client/LoginWithEmailAddress");
  Fill("parent@example.com", "secret-1");
  Click("account-submit");
  ASSERT_TRUE(StepUntil([&] { return backend().HeldCount() == 1; }));
  EXPECT_TRUE(card().Busy());
  EXPECT_TRUE(MembershipOperationView::Instance()->working());
  // Sending emptied the password field. Without fresh input the second submit could be refused for
  // a missing password, which would prove nothing about the running step.
  Fill("parent@example.com", "secret-1");
  view()->Send("email-signin");
  view()->Send("close");
  EXPECT_TRUE(card().IsOpen());
  backend().ReleaseHeld();
  ASSERT_TRUE(StepUntil([&] { return MembershipRuntime::IsSignedIn() && !card().Busy(); }));
  EXPECT_EQ(Calls("/Client/LoginWithEmailAddress"), 1);
  EXPECT_FALSE(card().IsOpen()) << "a finished sign-in hides the card";
}

TEST_F(MembershipAccountModalTest, AnEmailInUseOffersTheSignInFormInstead) {
  backend().AddAccount("parent@example.com", "secret-1");
  // SetUp left the card open on the sign-in form, so it is hidden before it is opened for
  // creation.
  card().Hide();
  card().Open(true);
  Step();
  ASSERT_EQ(view()->mode(), "create");
  Fill("parent@example.com", "secret-2");
  Click("account-submit");
  WaitIdle();
  EXPECT_EQ(card().Status(), "That email already has an account. Please sign in.");
  ASSERT_TRUE(OverlayShowsMessage());
  auto& overlay = MembershipOperationView::Instance()->card();
  EXPECT_EQ(overlay.acknowledge->text(), "Sign in");
  EXPECT_EQ(overlay.notNow->text(), "Use another email");
  // Acknowledging does three things at once: it closes the overlay, switches the card to the
  // sign-in form and clears the status, so the old failure does not hang over the new form.
  overlay.acknowledge->Clicked.Emit();
  Step();
  EXPECT_EQ(view()->mode(), "email");
  EXPECT_EQ(card().Status(), "");
  EXPECT_FALSE(OverlayShowsMessage());
}

TEST_F(MembershipAccountModalTest, AFailureOutsideTheMembershipLayerIsLoggedByItsTypeAndShownPlainly) {
  backend().AddAccount("parent@example.com", "secret-1");
  // The login itself succeeds here; the step fails afterwards, in the finisher, with an exception
  // type the membership code does not define.
  ParentAreaHooks::InstallAccountFinisher([](engine::CancellationToken) -> engine::Task<void> {
    throw std::runtime_error("the first profile broke");
    // Not reached, but it makes the lambda a coroutine, so the exception travels through the task
    // instead of leaving the call directly.
    co_return;
  });
  testing_support::LogCapture log;
  Fill("parent@example.com", "secret-1");
  Click("account-submit");
  WaitIdle();
  EXPECT_EQ(card().Status(), "We couldn't finish checking your account. Please try again.");
  EXPECT_TRUE(log.Contains("[Membership] account step failed: std::runtime_error"));
  ASSERT_TRUE(OverlayShowsMessage());
  EXPECT_NE(OverlayBody().find("JX-X0000"), std::string::npos) << OverlayBody();
}

TEST_F(MembershipAccountModalTest, DisposingMidStepSaysCancelledAndShowsNoMessage) {
  backend().AddAccount("parent@example.com", "secret-1");
  backend().HoldNext("/Client/LoginWithEmailAddress");
  Fill("parent@example.com", "secret-1");
  Click("account-submit");
  ASSERT_TRUE(StepUntil([&] { return backend().HeldCount() == 1; }));
  // Capturing starts before Dispose, so that a log line written during the cancellation would be
  // caught.
  testing_support::LogCapture log;
  card().Dispose();
  WaitIdle();
  // Released only after the card is idle: the cancellation must end the step without waiting for
  // the server's reply.
  backend().ReleaseHeld();
  EXPECT_EQ(card().Status(), "Cancelled. You can keep playing.");
  EXPECT_FALSE(OverlayShowsMessage());
  EXPECT_FALSE(log.Contains("account step failed"));
}

// The finisher answers the cancellation with an ordinary membership failure instead of a
// cancellation exception. The card has already been disposed by then, so it drops the failure: no
// overlay, no log line, and the status stays empty rather than saying "Cancelled".
TEST_F(MembershipAccountModalTest, AFailureAfterItsOwnCancellationShowsNothing) {
  backend().AddAccount("parent@example.com", "secret-1");
  bool waiting = false;
  ParentAreaHooks::InstallAccountFinisher(
      [&waiting](engine::CancellationToken token) -> engine::Task<void> {
        waiting = true;
        while (!token.IsCancellationRequested()) co_await engine::YieldFrame();
        throw MembershipException("parent_sign_in_failed", 0);
      });
  Fill("parent@example.com", "secret-1");
  Click("account-submit");
  ASSERT_TRUE(StepUntil([&] { return waiting; }));
  testing_support::LogCapture log;
  card().Dispose();
  WaitIdle();
  EXPECT_EQ(card().Status(), "");
  EXPECT_FALSE(OverlayShowsMessage());
  EXPECT_FALSE(log.Contains("account step failed"));
}

// CloseBlocked is asked again as frames pass, so changing the captured flag and stepping once is
// enough to hide or show the button. Sending "close" directly goes past the hidden button and
// shows that the action itself is refused too.
TEST_F(MembershipAccountModalTest, ClosingIsRefusedWhileTheFirstProfileIsOwedOrTheOwnerBlocksIt) {
  bool blocked = true;
  card().CloseBlocked = [&] { return blocked; };
  Step();
  EXPECT_EQ(view()->root()->Q("close-account")->inlineStyleRead().display,
            engine::uitk::Display::None);
  view()->Send("close");
  EXPECT_TRUE(card().IsOpen());
  blocked = false;
  Step();
  Click("close-account");
  EXPECT_FALSE(card().IsOpen());
}

TEST_F(MembershipAccountModalTest, AReopenedCardIsBlankAndOpenPicksCreateOrManage) {
  card().Hide();
  card().Open(true);
  Step();
  EXPECT_EQ(view()->mode(), "create");
  Fill("someone@example.com", "secret-1");
  card().Hide();
  card().Open(false);
  Step();
  EXPECT_EQ(view()->root()->Q<engine::uitk::TextField>("account-email")->value(), "");
  EXPECT_EQ(card().Status(), "");
  backend().AddAccount("parent@example.com", "secret-1");
  Fill("parent@example.com", "secret-1");
  Click("account-submit");
  // Being signed in is not the end of the step; the card must also be idle, or the next Open would
  // meet a step still running.
  ASSERT_TRUE(StepUntil([&] { return MembershipRuntime::IsSignedIn() && !card().Busy(); }));
  card().Open(true);
  Step();
  EXPECT_EQ(view()->mode(), "manage") << "a closed card opened for creation, signed in";
}

}  // namespace
