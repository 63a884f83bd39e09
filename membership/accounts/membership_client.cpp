#include "membership/accounts/membership_client.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "membership/accounts/membership_test_environment.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/ticket_rules.h"

namespace {

bool IsAppId(const std::string& id) {
  auto isLetterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return id.size() >= 2 && id.size() <= 64 && id[0] >= 'a' && id[0] <= 'z' &&
         std::all_of(id.begin() + 1, id.end(), isLetterOrDigit);
}

bool IsValidSession(const MembershipClient::Session& session) {
  return session && MembershipTestEnvironment::IsParentAccount(session->AccountId()) &&
         MembershipTicketRules::kSession.Accepts(session->Ticket());
}

bool RejectsSession(const MembershipException* error) {
  constexpr std::array kRejecting{MembershipCodes::kSignInRequired,
                                  MembershipCodes::kAccountUnavailable,
                                  MembershipCodes::kParentAccountRequired};
  return error &&
         std::find(kRejecting.begin(), kRejecting.end(), error->Code()) != kRejecting.end();
}

}  // namespace

MembershipClient::MembershipClient(std::optional<std::string> appId,
                                   std::shared_ptr<IMembershipTransport> transport, bool enabled)
    : enabled_(enabled) {
  Require(appId && IsAppId(*appId), MembershipCodes::kInvalidApp);
  Require(transport != nullptr, MembershipCodes::kTransportRequired);
  appId_ = std::move(*appId);
  transport_ = std::move(transport);
}

void MembershipClient::Require(bool condition, std::string_view code) {
  if (!condition) throw MembershipException(code, 0);
}

std::optional<std::string> MembershipClient::RememberedParentAccountId() const {
  if (!session_) return std::nullopt;
  return session_->AccountId();
}

bool MembershipClient::MatchesSession(const Session& candidate) const {
  return SignedIn() && candidate && *candidate == *session_;
}

bool MembershipClient::CanAdoptSession(const Session& candidate, bool allowParentSwitch) const {
  if (!candidate) return false;
  if (!session_) return true;
  if (session_->AccountId() != candidate->AccountId()) return allowParentSwitch;
  return !sessionRejected_ || candidate->Ticket() != session_->Ticket();
}

void MembershipClient::SetSession(const Session& parentSession) {
  Require(IsValidSession(parentSession), MembershipCodes::kInvalidParentSession);
  if (MatchesSession(parentSession)) return;
  Require(CanAdoptSession(parentSession, true), MembershipCodes::kSignInRequired);
  sessionRejected_ = false;
  session_ = parentSession;
  ++epoch_;
}

bool MembershipClient::RejectSession(const Session& captured, const MembershipException* error) {
  if (!MatchesSession(captured) || !RejectsSession(error)) return false;
  sessionRejected_ = true;
  ++epoch_;
  // The handlers present now hear this notice, whatever they add or remove meanwhile.
  const auto handlers = sessionRejectedHandlers_;
  for (const auto& [id, handler] : handlers) {
    try {
      handler();
    } catch (...) {
      engine::Log::Warning("[Membership] a session-rejected handler failed");
    }
  }
  return true;
}

void MembershipClient::SignOut() {
  sessionRejected_ = false;
  session_.reset();
  ++epoch_;
}

int MembershipClient::AddSessionRejected(std::function<void()> handler) {
  sessionRejectedHandlers_.emplace_back(nextHandlerId_, std::move(handler));
  return nextHandlerId_++;
}

void MembershipClient::RemoveSessionRejected(int id) {
  std::erase_if(sessionRejectedHandlers_, [id](const auto& entry) { return entry.first == id; });
}
