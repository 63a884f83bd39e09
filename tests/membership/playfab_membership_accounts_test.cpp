#include <gtest/gtest.h>

#include <string>

#include "engine/platform/app_info.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/transport/playfab_title.h"
#include "support/fake_backend_setup.h"
#include "support/fake_playfab_replies.h"
#include "transport_outcome.h"

namespace {

using membership_tests::Finish;
using testing_support::PlayFabReplies::Ok;

testing_support::TestHttpReply Raw(std::string body) {
  testing_support::TestHttpReply reply;
  reply.body = std::move(body);
  return reply;
}

class PlayFabMembershipAccountsTest : public ::testing::Test {
 protected:
  template <class T>
  membership_tests::Outcome Run(const engine::Task<T>& task) {
    return Finish(setup_.test(), task);
  }
  MembershipParentSession SignIn(const std::string& email, const std::string& password) {
    auto task = accounts_.SignInWithEmailAsync(email, password, {});
    EXPECT_EQ(Run(task).code, "ok");
    return task.Result();
  }
  int Calls(const std::string& path) {
    int count = 0;
    for (const auto& request : backend().Received()) count += request.path == path;
    return count;
  }
  testing_support::FakePlayFabBackend& backend() { return setup_.backend(); }
  static PlayFabMembershipAccounts::IsCurrent Always() {
    return [] { return true; };
  }

  testing_support::FakeBackendSetup setup_;
  PlayFabMembershipAccounts accounts_ = PlayFabMembershipAccounts::CreateForTitle();
};

TEST_F(PlayFabMembershipAccountsTest, RegistersAndSignsInWithTheAccountIdInUpperCase) {
  auto registered = accounts_.RegisterWithEmailAsync("parent@example.com", "secret-1", {});
  ASSERT_EQ(Run(registered).code, "ok");
  const std::string id = registered.Result().AccountId();
  EXPECT_TRUE(id.starts_with("playfab:" + PlayFabTitle::Id() + ":"));
  EXPECT_EQ(SignIn("parent@example.com", "secret-1").AccountId(), id);
  auto body = nlohmann::json::parse(backend().Received().back().body);
  EXPECT_EQ(body, nlohmann::json({{"TitleId", PlayFabTitle::Id()},
                                  {"Email", "parent@example.com"},
                                  {"Password", "secret-1"}}));
}

TEST_F(PlayFabMembershipAccountsTest, ThePlayerIdIsCheckedAndRaisedToUpperCase) {
  struct Case {
    std::string playFabId;
    std::string code;
  };
  const Case cases[] = {
      {"a1b2c3", "ok"},
      {std::string(64, 'f'), "ok"},
      {std::string(65, 'A'), "parent_sign_in_failed"},
      {"A1G2", "parent_sign_in_failed"},
      {"A1-B2", "parent_sign_in_failed"},
      {"", "parent_sign_in_failed"},
  };
  for (const auto& c : cases) {
    backend().ReplyNext("/Client/LoginWithEmailAddress",
                        Ok({{"PlayFabId", c.playFabId}, {"SessionTicket", "T-1"}}));
    auto task = accounts_.SignInWithEmailAsync("a@example.com", "secret", {});
    EXPECT_EQ(Run(task).code, c.code) << c.playFabId;
    if (c.code == "ok") {
      std::string upper = c.playFabId;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(task.Result().AccountId(), "playfab:" + PlayFabTitle::Id() + ":" + upper);
    }
  }
  backend().ReplyNext("/Client/RegisterPlayFabUser",
                      Ok({{"PlayFabId", "A1"}, {"SessionTicket", " "}}));
  EXPECT_EQ(Run(accounts_.RegisterWithEmailAsync("a@example.com", "secret", {})).code,
            "parent_registration_failed");
}

TEST_F(PlayFabMembershipAccountsTest, LoginFailuresKeepTheSixAccountCodesAndHideTheRest) {
  auto missing = Run(accounts_.SignInWithEmailAsync("nobody@example.com", "secret", {}));
  EXPECT_EQ(missing.code, "parent_account_not_found");
  EXPECT_EQ(missing.status, 400);
  backend().RefuseNext("/Client/LoginWithEmailAddress", 503, "ServiceUnavailable");
  auto refused = Run(accounts_.SignInWithEmailAsync("a@example.com", "secret", {}));
  EXPECT_EQ(refused.code, "parent_sign_in_failed");
  EXPECT_EQ(refused.status, 0);

  engine::AppInfo::SetInternetReachable(false);
  auto offline = Run(accounts_.SignInWithEmailAsync("a@example.com", "secret", {}));
  EXPECT_EQ(offline.code, "parent_sign_in_failed");
  EXPECT_EQ(offline.status, 0);
  engine::AppInfo::SetInternetReachable(true);

  std::size_t before = backend().Received().size();
  EXPECT_EQ(Run(accounts_.SignInWithEmailAsync("  ", "secret", {})).code, "parent_sign_in_failed");
  EXPECT_EQ(Run(accounts_.RegisterWithEmailAsync("a@example.com", "", {})).code,
            "parent_registration_failed");
  EXPECT_EQ(backend().Received().size(), before);
}

TEST_F(PlayFabMembershipAccountsTest, AccountFactsComeOnlyFromTheSessionsOwnAccount) {
  backend().AddAccount("parent@example.com", "secret-1");
  auto session = SignIn("parent@example.com", "secret-1");
  auto setup = accounts_.GetAccountSetupAsync(session, {});
  ASSERT_EQ(Run(setup).code, "ok");
  EXPECT_EQ(setup.Result(),
            (PlayFabMembershipAccounts::AccountSetup{true, false, "parent@example.com"}));

  backend().ReplyNext("/Client/GetAccountInfo", Ok({{"AccountInfo", {{"PlayFabId", "FFFF"}}}}));
  EXPECT_EQ(Run(accounts_.GetAccountSetupAsync(session, {})).code, "parent_account_check_failed");

  std::size_t before = backend().Received().size();
  EXPECT_EQ(
      Run(accounts_.GetAccountSetupAsync(MembershipParentSession(session.AccountId(), "a b"), {}))
          .code,
      "invalid_parent_session");
  EXPECT_EQ(Run(accounts_.GetAccountSetupAsync(std::nullopt, {})).code, "invalid_parent_session");
  EXPECT_EQ(backend().Received().size(), before);

  std::string apple = backend().AddAppleOnlyAccount("apple-subject");
  MembershipParentSession appleSession(PlayFabMembershipAccounts::AccountIdFor(apple),
                                       backend().IssueTicket(apple));
  auto appleSetup = accounts_.GetAccountSetupAsync(appleSession, {});
  ASSERT_EQ(Run(appleSetup).code, "ok");
  EXPECT_TRUE(appleSetup.Result().Recoverable());
  EXPECT_TRUE(MembershipAccountMigrationPolicy::NeedsEmail(true, appleSetup.Result()));
  EXPECT_FALSE(MembershipAccountMigrationPolicy::NeedsEmail(false, appleSetup.Result()));
}

TEST_F(PlayFabMembershipAccountsTest, TheContactTable) {
  std::string id = backend().AddAccount("parent@example.com", "secret-1");
  auto session = SignIn("parent@example.com", "secret-1");
  auto profileWith = [&](nlohmann::json contacts) {
    nlohmann::json profile{{"PlayerId", id}, {"TitleId", PlayFabTitle::Id()}};
    if (!contacts.is_null()) profile["ContactEmailAddresses"] = contacts;
    return Ok({{"PlayerProfile", profile}});
  };
  auto contact = [](const char* address, const char* status) {
    return nlohmann::json{{"EmailAddress", address}, {"VerificationStatus", status}};
  };
  struct Case {
    const char* name;
    testing_support::TestHttpReply reply;
    std::string code;
    MembershipEmailVerification state;
  };
  Case cases[] = {
      {"confirmed", profileWith({contact("parent@example.com", "Confirmed")}), "ok",
       MembershipEmailVerification::Confirmed},
      {"pending", profileWith({contact("PARENT@example.com", "Pending")}), "ok",
       MembershipEmailVerification::Pending},
      {"unverified", profileWith({contact("parent@example.com", "Unverified")}), "ok",
       MembershipEmailVerification::Unverified},
      {"odd status", profileWith({contact("parent@example.com", "Later")}), "ok",
       MembershipEmailVerification::Unknown},
      {"other address kept", profileWith({contact("old@example.com", "Confirmed")}), "ok",
       MembershipEmailVerification::Confirmed},
      // Without any contact address the login address becomes the contact.
      {"none", profileWith(nlohmann::json::array()), "ok", MembershipEmailVerification::Unverified},
      {"no profile", Ok(nlohmann::json::object()), "ok", MembershipEmailVerification::Unverified},
      {"two",
       profileWith({contact("a@example.com", "Confirmed"), contact("b@example.com", "Confirmed")}),
       "parent_email_check_failed",
       {}},
      {"blank", profileWith({contact(" ", "Confirmed")}), "parent_email_check_failed", {}},
      {"null entry",
       profileWith(nlohmann::json::array({nullptr})),
       "parent_email_check_failed",
       {}},
      {"other player",
       Ok({{"PlayerProfile", {{"PlayerId", "FFFF"}}}}),
       "parent_email_check_failed",
       {}},
      {"other title",
       Ok({{"PlayerProfile", {{"PlayerId", id}, {"TitleId", "999"}}}}),
       "parent_email_check_failed",
       {}},
      {"no data", Raw(R"({"code":200})"), "parent_email_check_failed", {}},
  };
  for (auto& c : cases) {
    backend().ReplyNext("/Client/GetPlayerProfile", c.reply);
    auto task = accounts_.EnsureContactEmailAsync(session, Always(), {}, false);
    EXPECT_EQ(Run(task).code, c.code) << c.name;
    if (c.code == "ok") {
      EXPECT_EQ(task.Result(), c.state) << c.name;
    }
  }
  EXPECT_EQ(Calls("/Client/AddOrUpdateContactEmail"), 2);
  EXPECT_EQ(PlayFabMembershipAccounts::ContactState(std::nullopt),
            MembershipEmailVerification::Missing);
}

TEST_F(PlayFabMembershipAccountsTest, AnUpdateReplacesAnotherContactAddress) {
  std::string id = backend().AddAccount("parent@example.com", "secret-1");
  backend().SetContact(id, {"old@example.com", "Confirmed"});
  auto session = SignIn("parent@example.com", "secret-1");
  auto task = accounts_.EnsureContactEmailAsync(session, Always(), {}, true);
  ASSERT_EQ(Run(task).code, "ok");
  EXPECT_EQ(task.Result(), MembershipEmailVerification::Unverified);
  EXPECT_EQ(nlohmann::json::parse(backend().Received().back().body)["EmailAddress"],
            "parent@example.com");

  backend().RefuseNext("/Client/AddOrUpdateContactEmail", 503, "ServiceUnavailable");
  backend().SetContact(id, {"old@example.com", "Confirmed"});
  EXPECT_EQ(Run(accounts_.EnsureContactEmailAsync(session, Always(), {}, true)).code,
            "service_unavailable");
  backend().ReplyNext("/Client/AddOrUpdateContactEmail", Raw(R"({"code":201})"));
  EXPECT_EQ(Run(accounts_.EnsureContactEmailAsync(session, Always(), {}, true)).code,
            "parent_email_contact_pending");
}

TEST_F(PlayFabMembershipAccountsTest, TheAddLoginBoundaries) {
  std::string local(242, 'a');  // 242 + "@example.com" = 254
  struct Case {
    std::string email;
    std::string password;
    bool accepted;
  };
  const Case cases[] = {
      {local + "@example.com", "secret", true},
      {local + "a@example.com", "secret", false},
      {"  " + std::string(242, 'b') + "@example.com  ", "secret", true},
      {"@example.com", "secret", false},
      {"no-at.example.com", "secret", false},
      {"a@example.com", "12345", false},
      {"c@example.com", std::string(100, 'p'), true},
      {"a@example.com", std::string(101, 'p'), false},
      {"a@example.com", "", false},
  };
  for (const auto& c : cases) {
    std::string apple = backend().AddAppleOnlyAccount("subject");
    MembershipParentSession session(PlayFabMembershipAccounts::AccountIdFor(apple),
                                    backend().IssueTicket(apple));
    auto task = accounts_.AddEmailLoginAsync(session, c.email, c.password, Always(), {});
    EXPECT_EQ(Run(task).code, c.accepted ? "ok" : "parent_email_details_invalid")
        << c.email.size() << " " << c.password.size();
  }
}

TEST_F(PlayFabMembershipAccountsTest, AddingALoginChecksItBySigningInAndSetsTheContact) {
  std::string apple = backend().AddAppleOnlyAccount("subject");
  MembershipParentSession session(PlayFabMembershipAccounts::AccountIdFor(apple),
                                  backend().IssueTicket(apple));
  auto added = accounts_.AddEmailLoginAsync(session, " new@example.com ", "secret-9", Always(), {});
  ASSERT_EQ(Run(added).code, "ok");
  auto sent = nlohmann::json::parse(backend().Received()[1].body);
  EXPECT_EQ(sent["Email"], "new@example.com");
  std::string username = sent["Username"];
  EXPECT_EQ(username.size(), 20u);
  EXPECT_TRUE(username.starts_with("jx"));
  EXPECT_EQ(Calls("/Client/LoginWithEmailAddress"), 1);
  EXPECT_EQ(Calls("/Client/AddOrUpdateContactEmail"), 1);

  // Already has one: no add-login call, still the sign-in check; a contact failure is ignored.
  backend().RefuseNext("/Client/GetPlayerProfile", 503, "ServiceUnavailable");
  auto again = accounts_.AddEmailLoginAsync(session, "new@example.com", "secret-9", Always(), {});
  EXPECT_EQ(Run(again).code, "ok");
  EXPECT_EQ(Calls("/Client/AddUsernamePassword"), 1);
  EXPECT_EQ(Calls("/Client/LoginWithEmailAddress"), 2);

  backend().AddAccount("someone@example.com", "secret-3");
  EXPECT_EQ(
      Run(accounts_.AddEmailLoginAsync(session, "someone@example.com", "secret-3", Always(), {}))
          .code,
      "parent_account_mismatch");
}

TEST_F(PlayFabMembershipAccountsTest, ARevisionMoveMidOperationStopsWithNoFurtherRequest) {
  std::string apple = backend().AddAppleOnlyAccount("subject");
  MembershipParentSession session(PlayFabMembershipAccounts::AccountIdFor(apple),
                                  backend().IssueTicket(apple));
  bool current = true;
  auto isCurrent = [&] { return current; };
  backend().HoldNext("/Client/GetAccountInfo");
  auto task = accounts_.AddEmailLoginAsync(session, "new@example.com", "secret-9", isCurrent, {});
  testing_support::StepUntil(setup_.test(), [&] { return backend().HeldCount() == 1; });
  current = false;
  backend().ReleaseHeld();
  EXPECT_EQ(Run(task).code, "account_changed");
  EXPECT_EQ(backend().Received().size(), 1u);

  EXPECT_EQ(Run(accounts_.EnsureContactEmailAsync(session, nullptr, {}, false)).code,
            "account_changed");
  EXPECT_EQ(backend().Received().size(), 1u);
}

TEST_F(PlayFabMembershipAccountsTest, PasswordResetMailsGoWithTheProductionTemplate) {
  backend().AddAccount("parent@example.com", "secret-1");
  EXPECT_EQ(Run(accounts_.SendPasswordResetAsync(" parent@example.com ", {})).code, "ok");
  ASSERT_EQ(backend().RecoveryMails().size(), 1u);
  EXPECT_EQ(backend().RecoveryMails()[0].templateId,
            PlayFabMembershipAccounts::RecoveryTemplateForTitle(PlayFabTitle::Id()));
  EXPECT_EQ(Run(accounts_.SendPasswordResetAsync(" ", {})).code, "parent_email_required");
  backend().ReplyNext("/Client/SendAccountRecoveryEmail", Raw(R"({"code":204})"));
  EXPECT_EQ(Run(accounts_.SendPasswordResetAsync("parent@example.com", {})).code,
            "password_reset_unavailable");
  EXPECT_THROW(PlayFabMembershipAccounts::RecoveryTemplateForTitle("12345"), MembershipException);
}

}  // namespace
