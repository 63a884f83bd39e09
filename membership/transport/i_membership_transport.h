#pragma once

#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/json/record_mapping.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"

// How the membership layer reaches a web service: one JSON record out, one reply record back,
// or a MembershipException (or the cancellation error). Implementations check and send; the
// mapping of the reply into a record is shared here.
class IMembershipTransport {
 public:
  virtual ~IMembershipTransport() = default;

  // The reply object of an accepted request. body is written as compact JSON when present;
  // bearerTicket goes into the authorisation header the path needs.
  virtual engine::Task<nlohmann::ordered_json> SendJsonAsync(
      std::string method, std::string relativePath, std::optional<nlohmann::ordered_json> body,
      std::optional<std::string> bearerTicket, engine::CancellationToken token) = 0;

  // The same, with the reply mapped by field name into a new Reply; a reply that does not map
  // fails with "invalid_service_response".
  template <engine::json::MappedRecord Reply>
  engine::Task<Reply> SendAsync(std::string method, std::string relativePath,
                                std::optional<nlohmann::ordered_json> body,
                                std::optional<std::string> bearerTicket,
                                engine::CancellationToken token) {
    nlohmann::ordered_json reply =
        co_await SendJsonAsync(std::move(method), std::move(relativePath), std::move(body),
                               std::move(bearerTicket), std::move(token));
    co_return MapReply<Reply>(reply);
  }

 private:
  template <class Reply>
  static Reply MapReply(const nlohmann::ordered_json& reply) {
    try {
      return engine::json::ReadRecord<Reply>(reply);
    } catch (const MembershipException&) {
      throw;
    } catch (const std::exception&) {
      throw MembershipException(MembershipCodes::kInvalidServiceResponse, 0);
    }
  }
};
