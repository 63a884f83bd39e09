#include "membership/transport/web_membership_transport.h"

#include <utility>

#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"
#include "engine/json/strict_reader.h"
#include "engine/net/http_client.h"
#include "engine/net/url_parts.h"
#include "engine/platform/app_info.h"
#include "engine/core/log_text.h"
#include "membership/transport/membership_refusal.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/ticket_rules.h"

namespace {

constexpr std::string_view kEntityTokenPath = "/Authentication/GetEntityToken";
constexpr std::string_view kGetObjectsPath = "/Object/GetObjects";
constexpr std::string_view kSetObjectsPath = "/Object/SetObjects";

// What one request needs of its transport, copied so that a request outlives a dropped
// transport.
struct Route {
  std::string baseUrl;
  int timeoutSeconds;
  bool cloudObjects;
};

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

bool IsAcceptedBaseUrl(const std::string& baseUrl, bool allowLocalDevelopment) {
  auto parts = engine::ParseAbsoluteUrl(baseUrl);
  if (!parts || parts->hasUserInfo || parts->hasQuery || parts->hasFragment) return false;
  if (parts->scheme == "https") return true;
  return allowLocalDevelopment && parts->scheme == "http" &&
         (parts->host == "localhost" || parts->host == "127.0.0.1");
}

bool IsObjectOperation(std::string_view path) {
  return path == kGetObjectsPath || path == kSetObjectsPath;
}

bool IsAccountCall(const Route& route, std::string_view path) {
  return route.baseUrl == PlayFabTitle::BaseUrl() && path.starts_with("/Client/");
}

// Requests are logged by their path alone: a query may carry what no log should hold.
std::string PathForLog(std::string_view path) {
  return engine::LogSafe(path.substr(0, path.find('?')));
}

void CheckRequest(const Route& route, const std::string& method, const std::string& path,
                  const std::optional<std::string>& ticket) {
  if (method != "GET" && method != "POST") Fail(MembershipCodes::kInvalidMethod);
  if (!path.starts_with("/") || path.starts_with("//") || path.find("..") != std::string::npos ||
      path.find_first_of("#\\") != std::string::npos)
    Fail(MembershipCodes::kInvalidServicePath);
  if (ticket && !MembershipTicketRules::kTransport.Accepts(*ticket))
    Fail(MembershipCodes::kInvalidParentSession);
  if (route.cloudObjects && path != kEntityTokenPath && !IsObjectOperation(path))
    Fail(MembershipCodes::kCloudOperationBlocked);
}

std::optional<std::pair<std::string, std::string>> AuthorizationHeader(
    const Route& route, std::string_view path, const std::optional<std::string>& ticket) {
  if (!ticket) return std::nullopt;
  if (route.cloudObjects && IsObjectOperation(path)) return {{"X-EntityToken", *ticket}};
  if (IsAccountCall(route, path) || (route.cloudObjects && path == kEntityTokenPath))
    return {{"X-Authorization", *ticket}};
  return {{"Authorization", "Bearer " + *ticket}};
}

std::size_t ReplyLimit(const Route& route) {
  return route.cloudObjects ? WebMembershipTransport::kMaxCloudReplyBytes
                            : WebMembershipTransport::kMaxReplyBytes;
}

engine::HttpRequest BuildRequest(const Route& route, std::string method, const std::string& path,
                                 const std::optional<nlohmann::ordered_json>& body,
                                 const std::optional<std::string>& ticket) {
  engine::HttpRequest request;
  request.method = std::move(method);
  request.url = route.baseUrl + path;
  request.timeoutSeconds = route.timeoutSeconds;
  request.maxResponseBytes = ReplyLimit(route);
  request.headers.push_back({"Accept", "application/json"});
  if (auto authorization = AuthorizationHeader(route, path, ticket))
    request.headers.push_back(std::move(*authorization));
  if (body) {
    // Text that is not UTF-8 cannot be sent as JSON; it goes as U+FFFD rather than not at all.
    std::string text = body->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (text.size() > WebMembershipTransport::kMaxRequestBytes)
      Fail(MembershipCodes::kRequestTooLarge);
    request.body = std::move(text);
    request.headers.push_back({"Content-Type", "application/json"});
  }
  return request;
}

nlohmann::ordered_json ParseAcceptedReply(const std::string& text) {
  auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || text[start] != '{')
    Fail(MembershipCodes::kInvalidServiceResponse);
  try {
    return engine::json::ParseStrict(text);
  } catch (const std::exception&) {
    Fail(MembershipCodes::kInvalidServiceResponse);
  }
}

nlohmann::ordered_json ReadReply(const Route& route, const std::string& path,
                                 const engine::HttpResponse& response) {
  if (response.overLimit || response.body.size() > ReplyLimit(route))
    Fail(MembershipCodes::kInvalidServiceResponse);
  std::string logPath = PathForLog(path);
  if (response.connectionError) {
    engine::Log::Info("[Membership] request failed: connection " + logPath);
    Fail(MembershipCodes::kServiceUnavailable);
  }
  if (response.status >= 200 && response.status <= 299) return ParseAcceptedReply(response.body);
  MembershipRefusal refusal{logPath, IsAccountCall(route, path), route.cloudObjects};
  throw refusal.FromReply(response.status, response.body);
}

engine::Task<nlohmann::ordered_json> Send(Route route, std::string method, std::string path,
                                          std::optional<nlohmann::ordered_json> body,
                                          std::optional<std::string> ticket,
                                          engine::CancellationToken token) {
  CheckRequest(route, method, path, ticket);
  token.ThrowIfCancellationRequested();
  if (!engine::AppInfo::InternetReachable()) {
    engine::Log::Info("[Membership] request skipped: not reachable " + PathForLog(path));
    Fail(MembershipCodes::kServiceUnavailable);
  }
  auto transfer =
      engine::HttpClient::Shared().Send(BuildRequest(route, std::move(method), path, body, ticket));
  // Done is looked at first only so that a finished request is not aborted; the cancel check
  // after the loop still drops a reply that came in the frame of a cancel.
  while (!transfer->IsDone()) {
    if (token.IsCancellationRequested()) {
      transfer->Abort();
      throw engine::OperationCanceled();
    }
    co_await engine::YieldFrame();
  }
  token.ThrowIfCancellationRequested();
  co_return ReadReply(route, path, transfer->Response());
}

}  // namespace

WebMembershipTransport::WebMembershipTransport(const std::string& baseUrl, int timeoutSeconds,
                                               bool allowLocalDevelopment, bool cloudObjects) {
  if (!IsAcceptedBaseUrl(baseUrl, allowLocalDevelopment)) Fail(MembershipCodes::kInvalidServiceUrl);
  if (timeoutSeconds < 1 || timeoutSeconds > 120) Fail(MembershipCodes::kInvalidTimeout);
  if (cloudObjects && baseUrl != PlayFabTitle::BaseUrl()) Fail(MembershipCodes::kInvalidServiceUrl);
  cloudObjects_ = cloudObjects;
  timeoutSeconds_ = timeoutSeconds;
  fixedBaseUrl_ = baseUrl.substr(0, baseUrl.find_last_not_of('/') + 1);
}

engine::Task<nlohmann::ordered_json> WebMembershipTransport::SendJsonAsync(
    std::string method, std::string relativePath, std::optional<nlohmann::ordered_json> body,
    std::optional<std::string> bearerTicket, engine::CancellationToken token) {
  return Send(Route{fixedBaseUrl_, timeoutSeconds_, cloudObjects_}, std::move(method),
              std::move(relativePath), std::move(body), std::move(bearerTicket), std::move(token));
}
