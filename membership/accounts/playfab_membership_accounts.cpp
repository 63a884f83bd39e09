#include "membership/accounts/playfab_membership_accounts.h"

#include <algorithm>
#include <array>
#include <regex>
#include <stdexcept>
#include <utility>

#include "engine/async/operation_canceled.h"
#include "engine/platform/guid.h"
#include "membership/accounts/membership_test_environment.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/ticket_rules.h"
#include "membership/transport/web_membership_transport.h"

namespace records = playfab_account_records;
using Transport = std::shared_ptr<IMembershipTransport>;
using Session = std::optional<MembershipParentSession>;

namespace {

constexpr int kTitleTimeoutSeconds = 15;
constexpr std::size_t kMaxEmailUnits = 254;
constexpr std::size_t kMinPasswordUnits = 6;
constexpr std::size_t kMaxPasswordUnits = 100;

// Build settings: the account-recovery mail template of each title.
struct RecoveryTemplate {
  const char* titleId;
  const char* templateId;
};
constexpr std::array kRecoveryTemplates{RecoveryTemplate{"7C41E", "5A1C3F9E0B7D4A22"},
                                        RecoveryTemplate{"7C41D", "5A1C3F9E0B7D4A23"}};

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return Upper(a) == Upper(b);
}

bool IsPlayFabId(const std::optional<std::string>& id) {
  static const std::regex kPattern("^[A-Fa-f0-9]{1,64}$");
  return id && std::regex_match(*id, kPattern);
}

bool Present(const std::optional<std::string>& text) {
  return text && !MembershipTextMeasure::IsBlank(*text);
}

void ValidateSession(const Session& session) {
  if (!session || !MembershipTestEnvironment::IsParentAccount(session->AccountId()) ||
      !MembershipTicketRules::kAccountClient.Accepts(session->Ticket()))
    Fail(MembershipCodes::kInvalidParentSession);
}

void CheckCurrent(const PlayFabMembershipAccounts::IsCurrent& isCurrent,
                  const engine::CancellationToken& token) {
  token.ThrowIfCancellationRequested();
  if (!isCurrent || !isCurrent()) Fail(MembershipCodes::kAccountChanged);
}

bool PassesLoginFailure(const MembershipException& failure) {
  constexpr std::array kAccountCodes{
      MembershipCodes::kParentEmailInUse,         MembershipCodes::kParentSignInFailed,
      MembershipCodes::kParentAccountNotFound,    MembershipCodes::kParentEmailDetailsInvalid,
      MembershipCodes::kParentAccountUnavailable, MembershipCodes::kParentEmailAlreadySet};
  return std::find(kAccountCodes.begin(), kAccountCodes.end(), failure.Code()) !=
         kAccountCodes.end();
}

bool Confirmed(const records::LoginResponse& reply) {
  return reply.code == 200;
}

template <class Request>
engine::Task<MembershipParentSession> LoginAsync(Transport transport, std::string operation,
                                                 Request request, engine::CancellationToken token,
                                                 std::string_view errorCode) {
  std::string code(errorCode);
  try {
    auto reply = co_await transport->SendAsync<records::LoginResponse>(
        "POST", "/Client/" + operation, engine::json::WriteRecord(request), std::nullopt, token);
    if (reply.code != 200 || !reply.data || !Present(reply.data->SessionTicket) ||
        !IsPlayFabId(reply.data->PlayFabId))
      Fail(code);
    co_return MembershipParentSession(
        PlayFabMembershipAccounts::AccountIdFor(*reply.data->PlayFabId),
        *reply.data->SessionTicket);
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const MembershipException& failure) {
    if (PassesLoginFailure(failure)) throw;
  } catch (...) {
  }
  Fail(code);
}

engine::Task<records::AccountInfo> ReadAccountAsync(Transport transport,
                                                    MembershipParentSession session,
                                                    engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  auto reply = co_await transport->SendAsync<records::AccountResponse>(
      "POST", "/Client/GetAccountInfo", engine::json::WriteRecord(records::AccountRequest{}),
      session.Ticket(), token);
  if (!reply.data || reply.code != 200 || !reply.data->AccountInfo ||
      !reply.data->AccountInfo->PlayFabId || reply.data->AccountInfo->PlayFabId->empty() ||
      PlayFabMembershipAccounts::AccountIdFor(*reply.data->AccountInfo->PlayFabId) !=
          session.AccountId())
    Fail(MembershipCodes::kParentAccountCheckFailed);
  co_return *reply.data->AccountInfo;
}

engine::Task<std::optional<records::ContactEmail>> ReadContactEmailAsync(
    Transport transport, MembershipParentSession session, engine::CancellationToken token) {
  const std::string& account = session.AccountId();
  std::string id = account.substr(account.rfind(':') + 1);
  records::ProfileRequest request{id, {true}};
  auto reply = co_await transport->SendAsync<records::ProfileResponse>(
      "POST", "/Client/GetPlayerProfile", engine::json::WriteRecord(request), session.Ticket(),
      token);
  if (reply.code != 200) Fail(MembershipCodes::kParentEmailCheckFailed);
  if (reply.data && !reply.data->PlayerProfile) co_return std::nullopt;
  if (!reply.data) Fail(MembershipCodes::kParentEmailCheckFailed);
  const records::BackendPlayerProfile& profile = *reply.data->PlayerProfile;
  if (!EqualsIgnoringCase(profile.PlayerId.value_or(""), id) ||
      (profile.TitleId && !profile.TitleId->empty() && *profile.TitleId != PlayFabTitle::Id()))
    Fail(MembershipCodes::kParentEmailCheckFailed);
  if (!profile.ContactEmailAddresses || profile.ContactEmailAddresses->empty())
    co_return std::nullopt;
  const auto& contacts = *profile.ContactEmailAddresses;
  if (contacts.size() != 1 || !contacts[0] || !Present(contacts[0]->EmailAddress))
    Fail(MembershipCodes::kParentEmailCheckFailed);
  co_return contacts[0];
}

PlayFabMembershipAccounts::AccountSetup SetupOf(const records::AccountInfo& info) {
  PlayFabMembershipAccounts::AccountSetup setup;
  if (info.PrivateInfo) setup.Email = info.PrivateInfo->Email;
  setup.HasEmailLogin = info.PrivateInfo && Present(info.PrivateInfo->Email);
  setup.HasAppleLogin = info.AppleAccountInfo && Present(info.AppleAccountInfo->AppleSubjectId);
  return setup;
}

engine::Task<PlayFabMembershipAccounts::AccountSetup> GetSetup(Transport transport, Session session,
                                                               engine::CancellationToken token) {
  ValidateSession(session);
  records::AccountInfo info = co_await ReadAccountAsync(transport, *session, token);
  co_return SetupOf(info);
}

engine::Task<MembershipEmailVerification> EnsureContact(
    Transport transport, Session session, PlayFabMembershipAccounts::IsCurrent isCurrent,
    engine::CancellationToken token, bool updateExistingContact) {
  ValidateSession(session);
  CheckCurrent(isCurrent, token);
  records::AccountInfo info = co_await ReadAccountAsync(transport, *session, token);
  CheckCurrent(isCurrent, token);
  std::optional<std::string> address;
  if (info.PrivateInfo) address = info.PrivateInfo->Email;
  if (!Present(address)) Fail(MembershipCodes::kParentEmailRequired);
  auto contact = co_await ReadContactEmailAsync(transport, *session, token);
  CheckCurrent(isCurrent, token);
  if (contact && (EqualsIgnoringCase(*contact->EmailAddress, *address) || !updateExistingContact))
    co_return PlayFabMembershipAccounts::ContactState(contact);
  records::ContactEmailRequest request{MembershipTextMeasure::Trim(*address)};
  auto reply = co_await transport->SendAsync<records::LoginResponse>(
      "POST", "/Client/AddOrUpdateContactEmail", engine::json::WriteRecord(request),
      session->Ticket(), token);
  CheckCurrent(isCurrent, token);
  if (!Confirmed(reply)) Fail(MembershipCodes::kParentEmailContactPending);
  co_return MembershipEmailVerification::Unverified;
}

bool AcceptableNewLogin(const std::string& email, const std::string& password) {
  auto at = email.find('@');
  std::size_t passwordUnits = MembershipTextMeasure::Utf16Units(password);
  return MembershipTextMeasure::Utf16Units(email) <= kMaxEmailUnits && at != std::string::npos &&
         at >= 1 && passwordUnits >= kMinPasswordUnits && passwordUnits <= kMaxPasswordUnits;
}

std::string NewUsername() {
  return "jx" + engine::NewGuid().ToHex32().substr(0, 18);
}

engine::Task<void> AddEmailLogin(Transport transport, Session session, std::string email,
                                 std::string password,
                                 PlayFabMembershipAccounts::IsCurrent isCurrent,
                                 engine::CancellationToken token) {
  ValidateSession(session);
  email = MembershipTextMeasure::Trim(email);
  if (!AcceptableNewLogin(email, password)) Fail(MembershipCodes::kParentEmailDetailsInvalid);
  auto setup = co_await GetSetup(transport, session, token);
  CheckCurrent(isCurrent, token);
  if (!setup.HasEmailLogin) {
    records::AddEmailRequest request{email, password, NewUsername()};
    auto reply = co_await transport->SendAsync<records::LoginResponse>(
        "POST", "/Client/AddUsernamePassword", engine::json::WriteRecord(request),
        session->Ticket(), token);
    CheckCurrent(isCurrent, token);
    if (!Confirmed(reply)) Fail(MembershipCodes::kParentEmailSetupFailed);
  }
  records::EmailLoginRequest check{PlayFabTitle::Id(), email, password};
  MembershipParentSession checked = co_await LoginAsync(
      transport, "LoginWithEmailAddress", check, token, MembershipCodes::kParentSignInFailed);
  CheckCurrent(isCurrent, token);
  if (checked.AccountId() != session->AccountId()) Fail(MembershipCodes::kParentAccountMismatch);
  try {
    co_await EnsureContact(transport, session, isCurrent, token, true);
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const MembershipException& failure) {
    // The login is in place; a contact address that did not follow is checked again later.
    if (failure.Code() == MembershipCodes::kAccountChanged) throw;
  } catch (const std::exception&) {
  }
}

engine::Task<void> SendReset(Transport transport, std::string email,
                             engine::CancellationToken token) {
  if (MembershipTextMeasure::IsBlank(email)) Fail(MembershipCodes::kParentEmailRequired);
  records::RecoveryRequest request{
      PlayFabTitle::Id(), MembershipTextMeasure::Trim(email),
      PlayFabMembershipAccounts::RecoveryTemplateForTitle(PlayFabTitle::Id())};
  auto reply = co_await transport->SendAsync<records::LoginResponse>(
      "POST", "/Client/SendAccountRecoveryEmail", engine::json::WriteRecord(request), std::nullopt,
      token);
  if (!Confirmed(reply)) Fail(MembershipCodes::kPasswordResetUnavailable);
}

}  // namespace

PlayFabMembershipAccounts::PlayFabMembershipAccounts(Transport transport)
    : transport_(std::move(transport)) {
  if (!transport_) throw std::invalid_argument("transport");
}

PlayFabMembershipAccounts PlayFabMembershipAccounts::CreateForTitle() {
  return PlayFabMembershipAccounts(std::make_shared<WebMembershipTransport>(
      PlayFabTitle::BaseUrl(), kTitleTimeoutSeconds, false, false));
}

std::string PlayFabMembershipAccounts::AccountIdFor(const std::string& playFabId) {
  return "playfab:" + PlayFabTitle::Id() + ":" + Upper(playFabId);
}

engine::Task<MembershipParentSession> PlayFabMembershipAccounts::SignInWithEmailAsync(
    std::string email, std::string password, engine::CancellationToken token) {
  if (MembershipTextMeasure::IsBlank(email) || password.empty())
    return engine::FromException<MembershipParentSession>(
        std::make_exception_ptr(MembershipException(MembershipCodes::kParentSignInFailed, 0)));
  return LoginAsync(transport_, "LoginWithEmailAddress",
                    records::EmailLoginRequest{PlayFabTitle::Id(), email, password}, token,
                    MembershipCodes::kParentSignInFailed);
}

engine::Task<MembershipParentSession> PlayFabMembershipAccounts::RegisterWithEmailAsync(
    std::string email, std::string password, engine::CancellationToken token) {
  if (MembershipTextMeasure::IsBlank(email) || password.empty())
    return engine::FromException<MembershipParentSession>(std::make_exception_ptr(
        MembershipException(MembershipCodes::kParentRegistrationFailed, 0)));
  return LoginAsync(transport_, "RegisterPlayFabUser",
                    records::EmailRegistrationRequest{PlayFabTitle::Id(), email, password, false},
                    token, MembershipCodes::kParentRegistrationFailed);
}

engine::Task<PlayFabMembershipAccounts::AccountSetup>
PlayFabMembershipAccounts::GetAccountSetupAsync(Session session, engine::CancellationToken token) {
  return GetSetup(transport_, std::move(session), std::move(token));
}

engine::Task<void> PlayFabMembershipAccounts::AddEmailLoginAsync(Session session, std::string email,
                                                                 std::string password,
                                                                 IsCurrent isCurrent,
                                                                 engine::CancellationToken token) {
  return AddEmailLogin(transport_, std::move(session), std::move(email), std::move(password),
                       std::move(isCurrent), std::move(token));
}

engine::Task<MembershipEmailVerification> PlayFabMembershipAccounts::EnsureContactEmailAsync(
    Session session, IsCurrent isCurrent, engine::CancellationToken token,
    bool updateExistingContact) {
  return EnsureContact(transport_, std::move(session), std::move(isCurrent), std::move(token),
                       updateExistingContact);
}

engine::Task<void> PlayFabMembershipAccounts::SendPasswordResetAsync(
    std::string email, engine::CancellationToken token) {
  return SendReset(transport_, std::move(email), std::move(token));
}

MembershipEmailVerification PlayFabMembershipAccounts::ContactState(
    const std::optional<records::ContactEmail>& contact) {
  if (!contact) return MembershipEmailVerification::Missing;
  const std::string status = contact->VerificationStatus.value_or("");
  if (status == "Confirmed") return MembershipEmailVerification::Confirmed;
  if (status == "Pending") return MembershipEmailVerification::Pending;
  if (status == "Unverified") return MembershipEmailVerification::Unverified;
  return MembershipEmailVerification::Unknown;
}

std::string PlayFabMembershipAccounts::RecoveryTemplateForTitle(const std::string& titleId) {
  for (const auto& row : kRecoveryTemplates)
    if (titleId == row.titleId) return row.templateId;
  Fail(MembershipCodes::kPasswordResetUnavailable);
}

bool MembershipAccountMigrationPolicy::NeedsEmail(
    bool signedIn, const std::optional<PlayFabMembershipAccounts::AccountSetup>& setup) {
  return signedIn && setup && !setup->HasEmailLogin && setup->HasAppleLogin;
}
