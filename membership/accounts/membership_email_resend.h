#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/json/record_mapping.h"
#include "membership/accounts/membership_parent_session.h"
#include "membership/transport/i_membership_transport.h"

// The e-mail verification service's answer to a resend.
struct MembershipEmailResendResult {
  std::string state;
  std::int32_t retryAfterSeconds = 0;

  bool Confirmed() const { return state == "confirmed"; }

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("state", &MembershipEmailResendResult::state),
                      Field("retryAfterSeconds", &MembershipEmailResendResult::retryAfterSeconds)};
  }
};

// Asks the maker's verification service to send the parent's verification mail again, and
// accepts only "confirmed" with 0 or "requested" with 60.
class MembershipEmailResend {
 public:
  using IsCurrent = std::function<bool()>;
  static constexpr int kTimeoutSeconds = 40;

  struct Request {
    static constexpr auto Fields() { return std::tuple{}; }
  };

  static std::string ServiceUrl();

  // A missing transport is a programming fault: std::invalid_argument.
  explicit MembershipEmailResend(std::shared_ptr<IMembershipTransport> transport);

  engine::Task<MembershipEmailResendResult> SendAsync(
      std::optional<MembershipParentSession> session, IsCurrent isCurrent,
      engine::CancellationToken token);

 private:
  std::shared_ptr<IMembershipTransport> transport_;
};
