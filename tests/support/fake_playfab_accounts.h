#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/https_test_server.h"

namespace testing_support {

// The account side of the fake backend: parent accounts with an e-mail login, session tickets,
// entity tokens and one contact address each. Not locked; the backend locks around it.
class FakePlayFabAccounts {
 public:
  struct Contact {
    std::string address;
    std::string status;  // "Unverified", "Pending" or "Confirmed"
  };
  struct Account {
    std::string playFabId;
    std::string entityId;
    std::optional<std::string> email;
    std::string password;
    std::optional<Contact> contact;
    std::optional<std::string> appleSubject;
  };
  struct RecoveryMail {
    std::string email;
    std::string templateId;
  };

  explicit FakePlayFabAccounts(std::string titleId);

  // Returns the new account's player id.
  std::string Add(const std::string& email, const std::string& password);
  // An account that signs in only with Apple: no e-mail login yet.
  std::string AddAppleOnly(const std::string& appleSubject);
  const Account* Find(const std::string& playFabId) const;
  void SetContact(const std::string& playFabId, Contact contact);
  std::string IssueTicket(const std::string& playFabId) { return NewTicket(playFabId); }
  // Every ticket and token of the account stops working, as after an expiry.
  void ExpireSessions(const std::string& playFabId);
  const std::vector<RecoveryMail>& recoveryMails() const { return recoveryMails_; }
  // A verification mail for the account's contact address: the token its link carries, or none
  // without an address. Confirming the token marks the address verified.
  std::optional<std::string> SendVerification(const std::string& playFabId);
  std::optional<std::string> PlayerOfTicket(const std::string& ticket) const;
  bool ConfirmVerification(const std::string& token);
  // Everything it holds, to be kept between runs of the fake-backend program.
  nlohmann::json ToJson() const;
  void FromJson(const nlohmann::json& state);

  TestHttpReply Login(const nlohmann::json& body);
  TestHttpReply Register(const nlohmann::json& body);
  TestHttpReply SendAccountRecoveryEmail(const nlohmann::json& body);
  // The calls that act for a signed-in player, by their X-Authorization ticket.
  TestHttpReply ForTicket(const std::string& path, const std::optional<std::string>& ticket,
                          const nlohmann::json& body);
  // The player entity an entity token belongs to.
  std::optional<std::string> EntityOfToken(const std::optional<std::string>& token) const;

 private:
  Account* ByEmail(const std::string& email);
  std::string NewTicket(const std::string& playFabId);
  TestHttpReply Signed(const Account& account, bool created);
  TestHttpReply AccountInfo(const Account& account) const;
  TestHttpReply PlayerProfile(const Account& account, const nlohmann::json& body) const;
  TestHttpReply AddUsernamePassword(Account& account, const nlohmann::json& body);
  TestHttpReply EntityToken(const Account& account);

  std::string titleId_;
  std::vector<Account> accounts_;
  std::map<std::string, std::string> tickets_;       // ticket -> player id
  std::map<std::string, std::string> entityTokens_;  // token -> entity id
  std::vector<RecoveryMail> recoveryMails_;
  std::map<std::string, std::string> verifications_;  // token -> player id
  std::uint64_t issued_ = 0;
  // Drawn at each start and part of every player id (so of every ticket too): a fake started
  // afresh never hands out what an earlier run did, as the game's saved session outlives it.
  std::uint32_t runMark_;
};

}  // namespace testing_support
