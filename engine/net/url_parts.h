#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The parts of an absolute address that decide where a request may go.
struct UrlParts {
  std::string scheme;  // lower case
  std::string host;
  bool hasUserInfo = false;
  bool hasQuery = false;
  bool hasFragment = false;
};

// None when text is not an absolute address with a scheme and a host. A "?" or "#" anywhere,
// even with nothing after it, counts as a query or a fragment.
std::optional<UrlParts> ParseAbsoluteUrl(std::string_view text);

}  // namespace engine
