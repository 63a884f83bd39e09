#include "membership/accounts/membership_email_resend.h"

#include <stdexcept>
#include <utility>

#include "membership/accounts/membership_test_environment.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/ticket_rules.h"

namespace {

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

bool Accepted(const MembershipEmailResendResult& reply) {
  return (reply.state == "confirmed" && reply.retryAfterSeconds == 0) ||
         (reply.state == "requested" && reply.retryAfterSeconds == 60);
}

engine::Task<MembershipEmailResendResult> Send(std::shared_ptr<IMembershipTransport> transport,
                                               std::optional<MembershipParentSession> session,
                                               MembershipEmailResend::IsCurrent isCurrent,
                                               engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (!session || !MembershipTestEnvironment::IsParentAccount(session->AccountId()) ||
      !MembershipTicketRules::kResend.Accepts(session->Ticket()))
    Fail(MembershipCodes::kSignInRequired);
  if (!isCurrent || !isCurrent()) Fail(MembershipCodes::kAccountChanged);
  auto reply = co_await transport->SendAsync<MembershipEmailResendResult>(
      "POST", "/v1/email/verification/resend",
      engine::json::WriteRecord(MembershipEmailResend::Request{}), session->Ticket(), token);
  token.ThrowIfCancellationRequested();
  if (!isCurrent()) Fail(MembershipCodes::kAccountChanged);
  if (!Accepted(reply)) Fail(MembershipCodes::kEmailResendUnavailable);
  co_return reply;
}

}  // namespace

std::string MembershipEmailResend::ServiceUrl() {
  return MembershipServiceUrls::EmailVerification();
}

MembershipEmailResend::MembershipEmailResend(std::shared_ptr<IMembershipTransport> transport)
    : transport_(std::move(transport)) {
  if (!transport_) throw std::invalid_argument("transport");
}

engine::Task<MembershipEmailResendResult> MembershipEmailResend::SendAsync(
    std::optional<MembershipParentSession> session, IsCurrent isCurrent,
    engine::CancellationToken token) {
  return Send(transport_, std::move(session), std::move(isCurrent), std::move(token));
}
