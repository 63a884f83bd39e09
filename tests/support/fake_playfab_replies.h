#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "support/https_test_server.h"

namespace testing_support {

// Replies in the backend's envelope: {"code", "status", "data"} on success and
// {"code", "status", "error", "errorCode", "errorMessage"} on refusal.
namespace PlayFabReplies {

TestHttpReply Ok(nlohmann::json data);
// 401 for the names of a missing or bad authorisation, 400 for the others.
TestHttpReply Refused(const std::string& errorName);
TestHttpReply Refused(int status, const std::string& errorName);

}  // namespace PlayFabReplies

}  // namespace testing_support
