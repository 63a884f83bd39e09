#include "support/fake_playfab_accounts.h"

#include <cstdio>
#include <random>

#include "support/fake_playfab_replies.h"

namespace testing_support {
namespace {

std::string Hex16(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Text(const nlohmann::json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool LooksLikeEmail(const std::string& email) {
  auto at = email.find('@');
  return at != std::string::npos && at > 0 && at + 1 < email.size();
}

}  // namespace

FakePlayFabAccounts::FakePlayFabAccounts(std::string titleId)
    : titleId_(std::move(titleId)), runMark_(std::random_device{}()) {}

std::string FakePlayFabAccounts::Add(const std::string& email, const std::string& password) {
  ++issued_;
  const std::uint64_t serial = (std::uint64_t{runMark_} << 32) + issued_;
  Account account{Hex16(0xA1B2C3D400000000ull ^ serial),
                  Hex16(0x5E7700000000ull ^ serial),
                  email,
                  password,
                  std::nullopt,
                  std::nullopt};
  accounts_.push_back(account);
  return account.playFabId;
}

std::string FakePlayFabAccounts::AddAppleOnly(const std::string& appleSubject) {
  std::string playFabId = Add("", "");
  Account& account = accounts_.back();
  account.email.reset();
  account.appleSubject = appleSubject;
  return playFabId;
}

const FakePlayFabAccounts::Account* FakePlayFabAccounts::Find(const std::string& playFabId) const {
  for (const auto& account : accounts_)
    if (account.playFabId == playFabId) return &account;
  return nullptr;
}

void FakePlayFabAccounts::SetContact(const std::string& playFabId, Contact contact) {
  for (auto& account : accounts_)
    if (account.playFabId == playFabId) account.contact = std::move(contact);
}

void FakePlayFabAccounts::ExpireSessions(const std::string& playFabId) {
  const Account* account = Find(playFabId);
  std::erase_if(tickets_, [&](const auto& entry) { return entry.second == playFabId; });
  if (account)
    std::erase_if(entityTokens_,
                  [&](const auto& entry) { return entry.second == account->entityId; });
}

FakePlayFabAccounts::Account* FakePlayFabAccounts::ByEmail(const std::string& email) {
  for (auto& account : accounts_)
    if (account.email == email) return &account;
  return nullptr;
}

std::string FakePlayFabAccounts::NewTicket(const std::string& playFabId) {
  // The player id carries the run's mark; the serial goes on from a kept state.
  std::uint64_t serial = ++issued_;
  std::string ticket = playFabId + "---" + Hex16(serial) + "-" + Hex16(serial * 7919u);
  tickets_[ticket] = playFabId;
  return ticket;
}

TestHttpReply FakePlayFabAccounts::Signed(const Account& account, bool created) {
  return PlayFabReplies::Ok({{"PlayFabId", account.playFabId},
                             {"SessionTicket", NewTicket(account.playFabId)},
                             {"NewlyCreated", created}});
}

TestHttpReply FakePlayFabAccounts::Login(const nlohmann::json& body) {
  if (Text(body, "TitleId") != titleId_) return PlayFabReplies::Refused("InvalidParams");
  Account* account = ByEmail(Text(body, "Email"));
  if (!account) return PlayFabReplies::Refused("AccountNotFound");
  if (account->password != Text(body, "Password"))
    return PlayFabReplies::Refused("InvalidEmailOrPassword");
  return Signed(*account, false);
}

TestHttpReply FakePlayFabAccounts::Register(const nlohmann::json& body) {
  if (Text(body, "TitleId") != titleId_) return PlayFabReplies::Refused("InvalidParams");
  std::string email = Text(body, "Email");
  std::string password = Text(body, "Password");
  if (!LooksLikeEmail(email)) return PlayFabReplies::Refused("InvalidEmailAddress");
  if (password.size() < 6 || password.size() > 100)
    return PlayFabReplies::Refused("InvalidPassword");
  if (ByEmail(email)) return PlayFabReplies::Refused("EmailAddressNotAvailable");
  std::string playFabId = Add(email, password);
  return Signed(*Find(playFabId), true);
}

TestHttpReply FakePlayFabAccounts::SendAccountRecoveryEmail(const nlohmann::json& body) {
  if (Text(body, "TitleId") != titleId_) return PlayFabReplies::Refused("InvalidParams");
  if (!ByEmail(Text(body, "Email"))) return PlayFabReplies::Refused("AccountNotFound");
  recoveryMails_.push_back({Text(body, "Email"), Text(body, "EmailTemplateId")});
  return PlayFabReplies::Ok(nlohmann::json::object());
}

TestHttpReply FakePlayFabAccounts::ForTicket(const std::string& path,
                                             const std::optional<std::string>& ticket,
                                             const nlohmann::json& body) {
  if (!ticket) return PlayFabReplies::Refused("NotAuthenticated");
  auto owner = tickets_.find(*ticket);
  if (owner == tickets_.end()) return PlayFabReplies::Refused("InvalidSessionTicket");
  Account* account = nullptr;
  for (auto& candidate : accounts_)
    if (candidate.playFabId == owner->second) account = &candidate;
  if (path == "/Client/GetAccountInfo") return AccountInfo(*account);
  if (path == "/Client/GetPlayerProfile") return PlayerProfile(*account, body);
  if (path == "/Client/AddOrUpdateContactEmail") {
    account->contact = Contact{Text(body, "EmailAddress"), "Pending"};
    return PlayFabReplies::Ok(nlohmann::json::object());
  }
  if (path == "/Client/AddUsernamePassword") return AddUsernamePassword(*account, body);
  if (path == "/Authentication/GetEntityToken") return EntityToken(*account);
  return PlayFabReplies::Refused(404, "NotFound");
}

TestHttpReply FakePlayFabAccounts::AccountInfo(const Account& account) const {
  nlohmann::json info{{"PlayFabId", account.playFabId}};
  if (account.email) info["PrivateInfo"] = {{"Email", *account.email}};
  if (account.appleSubject) info["AppleAccountInfo"] = {{"AppleSubjectId", *account.appleSubject}};
  return PlayFabReplies::Ok({{"AccountInfo", info}});
}

TestHttpReply FakePlayFabAccounts::PlayerProfile(const Account& account,
                                                 const nlohmann::json& body) const {
  if (Text(body, "PlayFabId") != account.playFabId) return PlayFabReplies::Refused("NotAuthorized");
  nlohmann::json profile{{"PlayerId", account.playFabId}, {"TitleId", titleId_}};
  auto constraints = body.find("ProfileConstraints");
  bool showContact = constraints != body.end() && constraints->is_object() &&
                     constraints->value("ShowContactEmailAddresses", false);
  if (showContact && account.contact)
    profile["ContactEmailAddresses"] =
        nlohmann::json::array({{{"EmailAddress", account.contact->address},
                                {"VerificationStatus", account.contact->status}}});
  return PlayFabReplies::Ok({{"PlayerProfile", profile}});
}

TestHttpReply FakePlayFabAccounts::AddUsernamePassword(Account& account,
                                                       const nlohmann::json& body) {
  if (account.email) return PlayFabReplies::Refused("AccountAlreadyLinked");
  std::string email = Text(body, "Email");
  if (!LooksLikeEmail(email)) return PlayFabReplies::Refused("InvalidEmailAddress");
  if (ByEmail(email)) return PlayFabReplies::Refused("EmailAddressNotAvailable");
  account.email = email;
  account.password = Text(body, "Password");
  return PlayFabReplies::Ok({{"Username", Text(body, "Username")}});
}

TestHttpReply FakePlayFabAccounts::EntityToken(const Account& account) {
  std::uint64_t serial = ++issued_;
  std::string token = "E" + Hex16(serial) + Hex16(serial * 104729u);
  entityTokens_[token] = account.entityId;
  nlohmann::json entity{{"Id", account.entityId},
                        {"Type", "title_player_account"},
                        {"TypeString", "title_player_account"}};
  return PlayFabReplies::Ok(
      {{"EntityToken", token}, {"TokenExpiration", "2099-01-01T00:00:00Z"}, {"Entity", entity}});
}

std::optional<std::string> FakePlayFabAccounts::EntityOfToken(
    const std::optional<std::string>& token) const {
  if (!token) return std::nullopt;
  auto it = entityTokens_.find(*token);
  if (it == entityTokens_.end()) return std::nullopt;
  return it->second;
}

}  // namespace testing_support

namespace testing_support {

std::optional<std::string> FakePlayFabAccounts::SendVerification(const std::string& playFabId) {
  const Account* account = Find(playFabId);
  if (!account || !account->contact) return std::nullopt;
  const std::uint64_t serial = ++issued_;
  std::string token = "V" + Hex16(serial) + Hex16(serial * 15485863u);
  verifications_[token] = playFabId;
  return token;
}

std::optional<std::string> FakePlayFabAccounts::PlayerOfTicket(const std::string& ticket) const {
  auto owner = tickets_.find(ticket);
  if (owner == tickets_.end()) return std::nullopt;
  return owner->second;
}

bool FakePlayFabAccounts::ConfirmVerification(const std::string& token) {
  auto found = verifications_.find(token);
  if (found == verifications_.end()) return false;
  for (auto& account : accounts_)
    if (account.playFabId == found->second && account.contact)
      account.contact->status = "Confirmed";
  verifications_.erase(found);
  return true;
}

nlohmann::json FakePlayFabAccounts::ToJson() const {
  nlohmann::json accounts = nlohmann::json::array();
  for (const auto& a : accounts_) {
    nlohmann::json entry{{"playFabId", a.playFabId}, {"entityId", a.entityId},
                         {"password", a.password}};
    if (a.email) entry["email"] = *a.email;
    if (a.contact) entry["contact"] = {{"address", a.contact->address}, {"status", a.contact->status}};
    if (a.appleSubject) entry["appleSubject"] = *a.appleSubject;
    accounts.push_back(entry);
  }
  return {{"accounts", accounts},       {"tickets", tickets_},
          {"entityTokens", entityTokens_}, {"verifications", verifications_},
          {"issued", issued_}};
}

void FakePlayFabAccounts::FromJson(const nlohmann::json& state) {
  accounts_.clear();
  for (const auto& entry : state.at("accounts")) {
    Account a{entry.at("playFabId"), entry.at("entityId"), std::nullopt, entry.at("password"),
              std::nullopt, std::nullopt};
    if (entry.contains("email")) a.email = entry.at("email").get<std::string>();
    if (entry.contains("contact"))
      a.contact = Contact{entry["contact"].at("address"), entry["contact"].at("status")};
    if (entry.contains("appleSubject")) a.appleSubject = entry.at("appleSubject").get<std::string>();
    accounts_.push_back(a);
  }
  tickets_ = state.at("tickets").get<std::map<std::string, std::string>>();
  entityTokens_ = state.at("entityTokens").get<std::map<std::string, std::string>>();
  verifications_ = state.at("verifications").get<std::map<std::string, std::string>>();
  issued_ = state.at("issued").get<std::uint64_t>();
}

}  // namespace testing_support
