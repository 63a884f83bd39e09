/*
 * Drives the account card through five modes in two languages and saves each at three screen
 * sizes, 30 pictures in a full run. The signed-out forms come first, because once Adopt has put a
 * parent session into the runtime, the account adopted decides whether the card opens as add-email
 * or manage.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/root/parent_area_hooks.h"
#include "engine/core/screen.h"
#include "membership/accounts/membership_text.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "ui_host_fixture.h"

namespace {

using membership_ui_tests::UiHostFixture;

// Pictures of every mode of the card through the real host, for looking at by eye:
//   build/default/tests/membership_ui_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*AccountCardScreenshots*'
// They go to /tmp/account_<mode>_<language>_<W>x<H>.png.
class AccountCardScreenshots : public UiHostFixture {
 protected:
  // Two frames pass between a resize and its capture, so that the card is fitted to the new size.
  // The screen ends at 1600x900 again for the caller's next steps.
  void Shoot(const std::string& mode, const std::string& language) {
    for (auto [w, h] : {std::pair{1600, 900}, std::pair{1080, 2400}, std::pair{2400, 1080}}) {
      engine::Screen::SetSize(w, h);
      Step(2);
      const std::string file = "/tmp/account_" + mode + "_" + language + "_" + std::to_string(w) +
                               "x" + std::to_string(h) + ".png";
      EXPECT_TRUE(screen_->SaveScreenshot(file)) << file;
    }
    engine::Screen::SetSize(1600, 900);
  }
  // Hands the runtime a session straight from the backend, without the sign-in form. The refresh
  // task itself is dropped; the wait is on AccountSetup getting a value.
  void Adopt(const std::string& player) {
    auto adopt = MembershipRuntime::SetParentSessionAsync(
        {PlayFabMembershipAccounts::AccountIdFor(player), backend().IssueTicket(player)}, {});
    ASSERT_TRUE(StepUntil([&] { return adopt.IsCompleted(); }));
    static_cast<void>(MembershipRuntime::Host()->RefreshAccountSetupAsync({}));
    ASSERT_TRUE(StepUntil([&] { return MembershipRuntime::Host()->AccountSetup().has_value(); }));
  }
};

TEST_F(AccountCardScreenshots, DISABLED_EveryModeInEnglishAndJapanese) {
  StartMembership();
  for (const std::string language : {"en", "ja"}) {
    MembershipText::SetLanguage(language);
    OrvaneMembershipUiHost::OpenSettingsAccount();
    Step();
    for (const char* mode : {"email", "create", "reset"}) {
      view()->Show(mode);
      // Show empties the status line, so the message has to be set after it.
      if (std::string(mode) == "email")
        view()->SetState(false, "We couldn't sign in. Check your email and password and try again.");
      Shoot(mode, language);
    }
    host().Account().Hide();
  }
  // This account has no email or password yet, so the signed-in card asks for them.
  Adopt(backend().AddAppleOnlyAccount("apple-subject-9"));
  for (const std::string language : {"en", "ja"}) {
    MembershipText::SetLanguage(language);
    host().Account().Open(false);
    Step();
    ASSERT_EQ(view()->mode(), "add-email");
    Shoot("add-email", language);
    host().Account().Hide();
  }
  Adopt(backend().AddAccount("parent@example.com", "secret-1"));
  for (const std::string language : {"en", "ja"}) {
    MembershipText::SetLanguage(language);
    host().Account().Open(false);
    Step();
    ASSERT_EQ(view()->mode(), "manage");
    Shoot("manage", language);
    host().Account().Hide();
  }
}

}  // namespace
