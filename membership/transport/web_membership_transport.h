#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "membership/transport/i_membership_transport.h"

// The one transport to the membership services over HTTPS: bound to one base address and one
// time-out, it checks every request before anything leaves, sends it through the engine's HTTP
// client without following redirects and turns every failure into a MembershipException.
class WebMembershipTransport final : public IMembershipTransport {
 public:
  static constexpr std::size_t kMaxRequestBytes = 65536;
  static constexpr std::size_t kMaxReplyBytes = 65536;
  static constexpr std::size_t kMaxCloudReplyBytes = 262144;

  // cloudObjects allows only the three object-store operations, on the title's own address.
  // Fails with "invalid_service_url" or "invalid_timeout"; allowLocalDevelopment is false in
  // the whole product.
  WebMembershipTransport(const std::string& baseUrl, int timeoutSeconds, bool allowLocalDevelopment,
                         bool cloudObjects);

  const std::string& baseUrl() const { return fixedBaseUrl_; }
  std::int32_t timeoutSeconds() const { return timeoutSeconds_; }
  bool cloudObjects() const { return cloudObjects_; }

  engine::Task<nlohmann::ordered_json> SendJsonAsync(std::string method, std::string relativePath,
                                                     std::optional<nlohmann::ordered_json> body,
                                                     std::optional<std::string> bearerTicket,
                                                     engine::CancellationToken token) override;

 private:
  std::string fixedBaseUrl_;
  std::int32_t timeoutSeconds_;
  bool cloudObjects_;
};
