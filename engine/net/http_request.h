#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One HTTP request as the client sends it. Redirects are never followed.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent as the raw upload when present.
  std::optional<std::string> body;
  // A reply body past this many bytes ends the transfer at once.
  std::size_t maxResponseBytes = 65536;
  // Measured on the engine clock from the moment the request is sent.
  double timeoutSeconds = 15.0;
};

}  // namespace engine
