/*
 * Sends one request through the shared client, waits for it a frame at a time, and turns the
 * finished reply into its body or nothing.
 */
#include "membership/collection/bounded_download.h"

#include "engine/core/log.h"
#include "engine/net/http_client.h"

engine::Task<std::optional<std::string>> BoundedDownload(std::string url, std::size_t limit) {
  const auto transfer = engine::HttpClient::Shared().Send({.method = "GET",
                                                           .url = url,
                                                           .headers = {},
                                                           .body = {},
                                                           .maxResponseBytes = limit,
                                                           .timeoutSeconds = 8.0});
  while (!transfer->IsDone()) co_await engine::YieldFrame();
  const engine::HttpResponse& response = transfer->Response();
  // Status 200 alone is not enough: the status can arrive and the body still be cut at the limit
  // or by a lost connection.
  if (response.connectionError || response.overLimit || response.status != 200) {
    engine::Log::Info("[Collection] download refused: status " + std::to_string(response.status) +
                      (response.overLimit ? ", over its size" : "") +
                      (response.connectionError ? ", no complete reply" : ""));
    co_return std::nullopt;
  }
  co_return response.body;
}
