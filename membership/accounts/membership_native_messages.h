#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/json/record_mapping.h"

// What the membership layer sends the maker's native plug-in, members in this order; a member
// the operation does not set goes as "".
struct MembershipNativeRequest {
  std::string requestId;
  std::string operation;
  std::string receiver;
  std::string accountId;
  std::string ticket;

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("requestId", &MembershipNativeRequest::requestId),
                      Field("operation", &MembershipNativeRequest::operation),
                      Field("receiver", &MembershipNativeRequest::receiver),
                      Field("accountId", &MembershipNativeRequest::accountId),
                      Field("ticket", &MembershipNativeRequest::ticket)};
  }
};

struct MembershipNativeSession {
  std::string accountId;
  std::string ticket;

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("accountId", &MembershipNativeSession::accountId),
                      Field("ticket", &MembershipNativeSession::ticket)};
  }
};

// The plug-in's answer; members it lacks keep these defaults.
struct MembershipNativeResponse {
  std::string requestId;
  bool ok = false;
  std::string error;
  std::string detail;
  std::string sessionState;
  std::optional<MembershipNativeSession> session;

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("requestId", &MembershipNativeResponse::requestId),
                      Field("ok", &MembershipNativeResponse::ok),
                      Field("error", &MembershipNativeResponse::error),
                      Field("detail", &MembershipNativeResponse::detail),
                      Field("sessionState", &MembershipNativeResponse::sessionState),
                      Field("session", &MembershipNativeResponse::session)};
  }
};
