/*
 * Drives the account card as a parent would and checks its modes and messages, the signed-in state
 * and the saved session file. The first fixture installs a plugin bound to a session file in the
 * test's data folder, and StartMembership then brings up the host. Work on the card finishes over
 * several frames, so tests wait with StepUntil before looking at the outcome. The second fixture
 * writes a session file before the start, so the game restores a ticket that the backend refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "engine/input/key_input.h"
#include "engine/net/http_client.h"
#include "engine/platform/desktop_membership_plugin.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "support/fake_playfab_accounts.h"
#include "support/log_capture.h"
#include "ui_host_fixture.h"

namespace {

using membership_ui_tests::UiHostFixture;

constexpr char kPassword[] = "Zebra-Marmalade-41";
constexpr char kNewPassword[] = "Otter-Lantern-77";

// The real host, card, runtime and session file against the fake backend, driven by clicks on the
// card's elements and by typing into its fields.
class AccountCardEndToEndTest : public UiHostFixture {
 protected:
  AccountCardEndToEndTest()
      : sessionFile_(test().dataFolder() / "pellmoor" / "membership" / "session.json") {
    // Installed here, before a test calls StartMembership, so the runtime uses this session file
    // from its start.
    engine::NativeMembershipPlugin::Install(
        std::make_shared<engine::DesktopMembershipPlugin>(sessionFile_));
    backend().OnVerificationMail([this](const std::string&, const std::string& path) {
      // The lock lets the backend report mail from a thread of its own while the test reads the
      // path.
      std::lock_guard lock(mutex_);
      verificationPath_ = path;
    });
  }
  MembershipAccountModal& card() { return host().Account(); }
  std::string Status() { return view()->root()->Q<engine::uitk::Label>("account-message")->text(); }
  void SignInWith(const std::string& email, const std::string& password) {
    // What the field still holds is cleared first, as a parent would select it and type over.
    view()->root()->Q<engine::uitk::TextField>("account-email")->SetValue("");
    Type("account-email", email);
    Type("account-password", password);
    Click("account-submit");
    // Being signed in is not enough: the card may still be at work on later steps, so both
    // conditions are awaited.
    ASSERT_TRUE(StepUntil([&] { return MembershipRuntime::IsSignedIn() && !card().Busy(); })) << card().Status() << " busy " << card().Busy();
  }
  // Opens the verification link as a browser would.
  long OpenVerificationLink() {
    std::string path;
    {
      // The path is copied out and the lock released before the request, so waiting for the answer
      // cannot hold up a mail report.
      std::lock_guard lock(mutex_);
      path = verificationPath_;
    }
    auto transfer = engine::HttpClient::Shared().Send({.method = "GET",
                                                       .url = backend().BaseUrl() + path,
                                                       .headers = {},
                                                       .body = std::nullopt});
    StepUntil([&] { return transfer->IsDone(); });
    return transfer->Response().status;
  }
  bool VerificationMailed() {
    std::lock_guard lock(mutex_);
    return !verificationPath_.empty();
  }
  // Every ticket the backend handed out, as the game sent them back.
  std::set<std::string> TicketsSeen() {
    std::set<std::string> tickets;
    for (const auto& request : backend().Received())
      if (auto ticket = request.Header("X-Authorization")) tickets.insert(*ticket);
    return tickets;
  }
  // The tickets are gathered from requests already made, so this belongs at the end of a test.
  // With no tickets the search for them would pass without testing anything, which is why an empty
  // set fails first.
  void ExpectNoSecretsIn(const testing_support::LogCapture& log) {
    const std::set<std::string> tickets = TicketsSeen();
    ASSERT_FALSE(tickets.empty());
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(kNewPassword), std::string::npos) << line.text;
      for (const auto& ticket : tickets) EXPECT_EQ(line.text.find(ticket), std::string::npos) << line.text;
    }
  }

  std::filesystem::path sessionFile_;
  std::mutex mutex_;
  std::string verificationPath_;
};

TEST_F(AccountCardEndToEndTest, SignUpVerifySignOutAndSignInAgain) {
  testing_support::LogCapture log;
  StartMembership();
  OrvaneMembershipUiHost::OpenSettingsAccount();
  Step();
  Click("account-switch");
  ASSERT_EQ(view()->mode(), "create");
  Type("account-email", "parent@example.com");
  Type("account-password", kPassword);
  Click("account-submit");
  // The finished step hands on to the parent area, which asks for the first child.
  ASSERT_TRUE(StepUntil([&] { return FindShown("parent-child-name") != nullptr; }));
  EXPECT_FALSE(card().IsOpen());
  EXPECT_TRUE(card().Busy()) << "the step lasts until the first child is there";
  TypeAny("parent-child-name", "Mia");
  ClickAny("parent-save-profile");
  ASSERT_TRUE(StepUntil([&] { return !card().Busy(); }));
  EXPECT_EQ(card().Status(), "");
  struct stat info {};
  ASSERT_EQ(stat(sessionFile_.c_str(), &info), 0);
  // The mask keeps the nine permission bits; 0600 lets the owner read and write and gives group
  // and others nothing, as the file holds a ticket.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  ASSERT_TRUE(StepUntil([&] { return VerificationMailed(); }));
  card().Open(false);
  Step();
  EXPECT_EQ(view()->mode(), "manage");
  EXPECT_EQ(view()->root()->Q<engine::uitk::Label>("account-email-verification")->text(),
            "Please verify your email using the link in your inbox. You can keep playing.");
  EXPECT_EQ(OpenVerificationLink(), 200);
  // Opening the link changes the account on the backend only; the game learns of it when it asks
  // again, and the label is read after a further frame.
  auto check = MembershipRuntime::RefreshEmailVerificationAsync({});
  ASSERT_TRUE(StepUntil([&] { return check.IsCompleted(); }));
  Step();
  EXPECT_EQ(view()->root()->Q<engine::uitk::Label>("account-email-verification")->text(),
            "Email verified.");

  Click("account-signout");
  ASSERT_TRUE(StepUntil([&] { return !MembershipRuntime::IsSignedIn() && !card().Busy(); }));
  Step();
  EXPECT_EQ(view()->mode(), "email");
  EXPECT_EQ(Status(), "Signed out.");
  SignInWith("parent@example.com", kPassword);
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(view()->root()->Q<engine::uitk::TextField>("account-password")->value(), "");
  ExpectNoSecretsIn(log);
}

TEST_F(AccountCardEndToEndTest, AnAppleOnlyAccountAddsAnEmailLoginAndAPasswordCanBeReset) {
  testing_support::LogCapture log;
  StartMembership();
  const std::string player = backend().AddAppleOnlyAccount("apple-subject-1");
  // The session is handed to the runtime directly, as this account has no e-mail login to type
  // into the card.
  auto adopt = MembershipRuntime::SetParentSessionAsync(
      {PlayFabMembershipAccounts::AccountIdFor(player), backend().IssueTicket(player)}, {});
  ASSERT_TRUE(StepUntil([&] { return adopt.IsCompleted(); }));
  // The account facts the host reads in the background, read now.
  static_cast<void>(MembershipRuntime::Host()->RefreshAccountSetupAsync({}));
  // The card's mode depends on these facts: knowing that the e-mail login is missing, it opens in
  // add-email. They must have arrived before it is opened.
  ASSERT_TRUE(StepUntil([&] { return MembershipRuntime::Host()->AccountSetup().has_value(); }));
  OrvaneMembershipUiHost::OpenSettingsAccount();
  host().Account().Hide();
  host().Account().Open(false);
  Step();
  ASSERT_EQ(view()->mode(), "add-email");
  Type("account-email", "apple.parent@example.com");
  Type("account-password", kPassword);
  Click("account-submit");
  ASSERT_TRUE(StepUntil([&] { return FindShown("parent-child-name") != nullptr; }));
  TypeAny("parent-child-name", "Leo");
  ClickAny("parent-save-profile");
  ASSERT_TRUE(StepUntil([&] { return !card().Busy(); }));
  EXPECT_EQ(card().Status(), "");
  EXPECT_FALSE(card().IsOpen());
  EXPECT_FALSE(MembershipAccountMigrationPolicy::NeedsEmail(
      true, MembershipRuntime::Host()->AccountSetup()))
      << "the account has its e-mail login now";

  // This signs out through the runtime and not the card, so the card is opened afterwards to show
  // the signed-out form.
  auto signOut = MembershipRuntime::SignOutAsync({});
  ASSERT_TRUE(StepUntil([&] { return signOut.IsCompleted(); }));
  card().Open(false);
  Step();
  // The link is found by its place, as the second child of the password field's parent, and given
  // a name so that Click can find it. A change in the card's layout would move it.
  engine::uitk::Element* forgot =
      view()->root()->Q("account-password")->parent()->children()[1].get();
  forgot->SetName("forgot-for-test");
  Click("forgot-for-test");
  ASSERT_EQ(view()->mode(), "reset");
  Type("account-email", "apple.parent@example.com");
  Click("account-submit");
  ASSERT_TRUE(StepUntil([&] { return !card().Busy(); }));
  Step();
  EXPECT_EQ(Status(),
            "Check your inbox for a password reset link. If it doesn’t arrive, check your spam "
            "folder or try again.");
  ASSERT_EQ(backend().RecoveryMails().size(), 1u);
  EXPECT_EQ(backend().RecoveryMails()[0].email, "apple.parent@example.com");
  // Found by place too, as the first child next to the title. The class check catches a layout
  // change before the click lands on something else.
  engine::uitk::Element* back = view()->root()->Q("account-title")->parent()->children()[0].get();
  ASSERT_TRUE(back->HasClass("account-link"));
  back->SetName("back-for-test");
  Click("back-for-test");
  ASSERT_EQ(view()->mode(), "email");
  SignInWith("apple.parent@example.com", kPassword);
  ExpectNoSecretsIn(log);
}


// A session an earlier run saved, whose ticket the backend no longer takes, is restored at start;
// what the parent does on the card next must not be undone by that refusal.
class StaleSavedSessionTest : public AccountCardEndToEndTest {
 protected:
  // The base constructor has set sessionFile_ and the membership has not started yet, so the
  // session is on disk when the restore looks for it.
  StaleSavedSessionTest() {
    SaveSession(PlayFabMembershipAccounts::AccountIdFor("0123456789ABCDEF"),
                "0123456789ABCDEF-stale-ticket");
  }
  // Replaces a session saved before and remembers its ticket for the later check. The values go
  // into the JSON unescaped, so they must hold no quotes or backslashes.
  void SaveSession(const std::string& accountId, const std::string& ticket) {
    staleTicket_ = ticket;
    std::filesystem::create_directories(sessionFile_.parent_path());
    std::filesystem::permissions(sessionFile_.parent_path(), std::filesystem::perms::owner_all);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the permissions are set.
    std::ofstream(sessionFile_) << R"({"accountId":")" << accountId << R"(","ticket":")" << ticket
                                << R"("})";
    std::filesystem::permissions(
        sessionFile_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  void SignUp(const std::string& email) {
    OrvaneMembershipUiHost::OpenSettingsAccount();
    Step();
    Click("account-switch");
    ASSERT_EQ(view()->mode(), "create");
    Type("account-email", email);
    Type("account-password", kPassword);
    SubmitAndGiveTheFirstChild();
  }
  // The new account has no child yet, so the parent area asks for the first one.
  void SubmitAndGiveTheFirstChild() {
    Click("account-submit");
    // Waiting for either outcome lets a failed submit end the wait as soon as the card is idle,
    // and the next check then reports the card's status.
    ASSERT_TRUE(
        StepUntil([&] { return FindShown("parent-child-name") != nullptr || !card().Busy(); }));
    ASSERT_NE(FindShown("parent-child-name"), nullptr) << card().Status();
    TypeAny("parent-child-name", "Ada");
    ClickAny("parent-save-profile");
    ASSERT_TRUE(StepUntil([&] { return !card().Busy(); }));
    EXPECT_EQ(card().Status(), "");
  }
  std::string SavedText() {
    std::ifstream in(sessionFile_);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
  }
  // Starts the game and waits for the backend's refusal of the restored session to land.
  void StartAndSeeTheRestoreRefused() {
    StartMembership();
    // Makes the game use the restored ticket, which brings on the refusal; the result itself is
    // not needed.
    static_cast<void>(MembershipRuntime::Host()->RefreshAccountSetupAsync({}));
    ASSERT_TRUE(StepUntil([] { return !MembershipRuntime::IsSignedIn(); }));
  }
  // Call this only while signed in, because the expected ticket is taken from the current session.
  void ExpectSavedSessionIsTheNewOne() {
    const std::string saved = SavedText();
    EXPECT_EQ(saved.find(staleTicket_), std::string::npos) << "the refused session is gone";
    EXPECT_NE(saved.find(MembershipRuntime::Host()->Client()->ParentSession()->Ticket()),
              std::string::npos);
  }

  std::string staleTicket_;
};

TEST_F(StaleSavedSessionTest, ARegistrationAfterTheRefusedRestoreSignsIn) {
  StartAndSeeTheRestoreRefused();
  SignUp("second.parent@example.com");
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  // Thirty more frames give a late reaction to the refused session time to show; the parent must
  // still be signed in after them.
  Step(30);
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  ExpectSavedSessionIsTheNewOne();
}

// The session file outlives a backend started afresh: what that backend's earlier run handed to
// its first sign-up is what the game restores, and the new run's first sign-up must still work.
TEST_F(StaleSavedSessionTest, ASessionFromAnEarlierRunOfTheBackendDoesNotBlockANewSignUp) {
  // A separate set of accounts plays the earlier run, so the backend of this test does not take
  // its tickets. Its session overwrites the one the constructor saved, and the same address then
  // signs up anew.
  testing_support::FakePlayFabAccounts earlierRun("earlier-run");
  const std::string earlierPlayer = earlierRun.Add("first.parent@example.com", kPassword);
  SaveSession(PlayFabMembershipAccounts::AccountIdFor(earlierPlayer),
              earlierRun.IssueTicket(earlierPlayer));
  StartAndSeeTheRestoreRefused();
  SignUp("first.parent@example.com");
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  ExpectSavedSessionIsTheNewOne();
}

TEST_F(StaleSavedSessionTest, ASignInAfterTheRefusedRestoreSignsIn) {
  // The account exists but has no child, so signing in leads to the same first-child step as a
  // registration.
  const std::string player = backend().AddAccount("known.parent@example.com", kPassword);
  StartAndSeeTheRestoreRefused();
  OrvaneMembershipUiHost::OpenSettingsAccount();
  Step();
  ASSERT_EQ(view()->mode(), "email");
  Type("account-email", "known.parent@example.com");
  Type("account-password", kPassword);
  SubmitAndGiveTheFirstChild();
  Step(30);
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), PlayFabMembershipAccounts::AccountIdFor(player));
  ExpectSavedSessionIsTheNewOne();
}

}  // namespace
