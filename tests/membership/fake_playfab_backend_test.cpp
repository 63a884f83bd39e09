#include <gtest/gtest.h>

#include <string>

#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "support/fake_backend_setup.h"
#include "transport_outcome.h"

namespace {

using membership_tests::Finish;
using nlohmann::ordered_json;

// The fake answers the membership layer's calls in the backend's shapes; these tests walk a
// parent through them over the real transport.
class FakePlayFabBackendTest : public ::testing::Test {
 protected:
  ordered_json Call(WebMembershipTransport& transport, const std::string& path, ordered_json body,
                    std::optional<std::string> ticket = std::nullopt) {
    auto task = transport.SendJsonAsync("POST", path, std::move(body), std::move(ticket), {});
    auto outcome = Finish(setup_.test(), task);
    if (outcome.code != "ok") {
      lastCode_ = outcome.code;
      return nullptr;
    }
    lastCode_ = "ok";
    return task.Result();
  }

  ordered_json SignIn(const std::string& email, const std::string& password) {
    return Call(account_, "/Client/LoginWithEmailAddress",
                {{"TitleId", PlayFabTitle::Id()}, {"Email", email}, {"Password", password}});
  }

  ordered_json Write(const std::string& token, const std::string& entity, int expected,
                     const std::string& text) {
    return Call(cloud_, "/Object/SetObjects",
                {{"Entity", {{"Id", entity}, {"Type", "title_player_account"}}},
                 {"ExpectedProfileVersion", expected},
                 {"Objects", {{{"ObjectName", "horlune"}, {"EscapedDataObject", text}}}}},
                token);
  }

  testing_support::FakeBackendSetup setup_;
  WebMembershipTransport account_{PlayFabTitle::BaseUrl(), 15, false, false};
  WebMembershipTransport cloud_{PlayFabTitle::BaseUrl(), 15, false, true};
  std::string lastCode_;
};

TEST_F(FakePlayFabBackendTest, RegistersSignsInAndKnowsTheAccountByItsTicket) {
  ordered_json registered = Call(account_, "/Client/RegisterPlayFabUser",
                                 {{"TitleId", PlayFabTitle::Id()},
                                  {"Email", "parent@example.com"},
                                  {"Password", "secret-1"},
                                  {"RequireBothUsernameAndEmail", false}});
  ASSERT_EQ(lastCode_, "ok");
  std::string playerId = registered["data"]["PlayFabId"];
  EXPECT_EQ(Call(account_, "/Client/RegisterPlayFabUser",
                 {{"TitleId", PlayFabTitle::Id()},
                  {"Email", "parent@example.com"},
                  {"Password", "secret-1"}}),
            nullptr);
  EXPECT_EQ(lastCode_, "parent_email_in_use");

  SignIn("parent@example.com", "wrong-one");
  EXPECT_EQ(lastCode_, "parent_sign_in_failed");
  SignIn("nobody@example.com", "secret-1");
  EXPECT_EQ(lastCode_, "parent_account_not_found");
  std::string ticket = SignIn("parent@example.com", "secret-1")["data"]["SessionTicket"];

  ordered_json info = Call(account_, "/Client/GetAccountInfo", ordered_json::object(), ticket);
  EXPECT_EQ(info["data"]["AccountInfo"]["PlayFabId"], playerId);
  EXPECT_EQ(info["data"]["AccountInfo"]["PrivateInfo"]["Email"], "parent@example.com");

  Call(account_, "/Client/AddOrUpdateContactEmail", {{"EmailAddress", "parent@example.com"}},
       ticket);
  ordered_json profile =
      Call(account_, "/Client/GetPlayerProfile",
           {{"PlayFabId", playerId}, {"ProfileConstraints", {{"ShowContactEmailAddresses", true}}}},
           ticket);
  EXPECT_EQ(profile["data"]["PlayerProfile"]["ContactEmailAddresses"],
            ordered_json::parse(
                R"([{"EmailAddress":"parent@example.com","VerificationStatus":"Pending"}])"));

  setup_.backend().ExpireSessions(playerId);
  Call(account_, "/Client/GetAccountInfo", ordered_json::object(), ticket);
  EXPECT_EQ(lastCode_, "sign_in_required");
  Call(account_, "/Client/GetAccountInfo", ordered_json::object());
  EXPECT_EQ(lastCode_, "sign_in_required");
}

TEST_F(FakePlayFabBackendTest, AddsAnEmailLoginOnceAndSendsRecoveryMailToKnownAddresses) {
  std::string playerId = setup_.backend().AddAccount("first@example.com", "secret-1");
  std::string ticket = SignIn("first@example.com", "secret-1")["data"]["SessionTicket"];
  Call(account_, "/Client/AddUsernamePassword",
       {{"Email", "other@example.com"}, {"Password", "secret-2"}, {"Username", "jx1"}}, ticket);
  EXPECT_EQ(lastCode_, "parent_email_already_set");

  Call(
      account_, "/Client/SendAccountRecoveryEmail",
      {{"TitleId", PlayFabTitle::Id()}, {"Email", "first@example.com"}, {"EmailTemplateId", "T1"}});
  EXPECT_EQ(lastCode_, "ok");
  ASSERT_EQ(setup_.backend().RecoveryMails().size(), 1u);
  EXPECT_EQ(setup_.backend().RecoveryMails()[0].templateId, "T1");
  Call(account_, "/Client/SendAccountRecoveryEmail",
       {{"TitleId", PlayFabTitle::Id()}, {"Email", "none@example.com"}, {"EmailTemplateId", "T1"}});
  EXPECT_EQ(lastCode_, "parent_account_not_found");
  EXPECT_FALSE(playerId.empty());
}

TEST_F(FakePlayFabBackendTest, KeepsVersionedObjectsAndRefusesStaleOrOversizedWrites) {
  std::string playerId = setup_.backend().AddAccount("parent@example.com", "secret-1");
  std::string ticket = SignIn("parent@example.com", "secret-1")["data"]["SessionTicket"];
  ordered_json entity =
      Call(cloud_, "/Authentication/GetEntityToken", ordered_json::object(), ticket)["data"];
  std::string token = entity["EntityToken"];
  std::string entityId = entity["Entity"]["Id"];
  EXPECT_EQ(entity["Entity"]["Type"], "title_player_account");

  ordered_json created = Write(token, entityId, 0, R"({"schemaVersion":1})");
  EXPECT_EQ(created["data"]["ProfileVersion"], 1);
  EXPECT_EQ(created["data"]["SetResults"][0]["SetResult"], "Created");
  EXPECT_EQ(
      Write(token, entityId, 1, R"({"schemaVersion":1})")["data"]["SetResults"][0]["SetResult"],
      "None");

  Write(token, entityId, 0, R"({"schemaVersion":2})");
  EXPECT_EQ(lastCode_, "cloud_conflict");
  setup_.backend().SetObjectLimit(100);
  Write(token, entityId, 1, "{\"pad\":\"" + std::string(100, 'x') + "\"}");
  EXPECT_EQ(lastCode_, "cloud_save_too_large");

  ordered_json read = Call(
      cloud_, "/Object/GetObjects",
      {{"Entity", {{"Id", entityId}, {"Type", "title_player_account"}}}, {"EscapeObject", true}},
      token);
  EXPECT_EQ(read["data"]["ProfileVersion"], 1);
  EXPECT_EQ(read["data"]["Objects"]["horlune"]["EscapedDataObject"], R"({"schemaVersion":1})");
  EXPECT_EQ(setup_.backend().Object(playerId, "horlune"), R"({"schemaVersion":1})");

  setup_.backend().ExpireSessions(playerId);
  Write(token, entityId, 1, "{}");
  EXPECT_EQ(lastCode_, "cloud_unavailable");
}

}  // namespace
