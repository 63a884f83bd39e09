#include "engine/net/url_parts.h"

#include <memory>

#include <curl/curl.h>

namespace engine {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

// The authority as written, so that an "@" with nothing before it still counts as user
// information.
bool AuthorityHasAt(const std::string& text) {
  auto start = text.find("://");
  if (start == std::string::npos) return false;
  start += 3;
  auto end = text.find_first_of("/?#", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start).find('@') !=
         std::string::npos;
}

}  // namespace

std::optional<UrlParts> ParseAbsoluteUrl(std::string_view text) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return std::nullopt;
  std::string copy(text);
  if (copy.find('\0') != std::string::npos) return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
  UrlParts parts;
  auto scheme = Part(url.get(), CURLUPART_SCHEME);
  auto host = Part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  parts.scheme = *scheme;
  parts.host = *host;
  parts.hasUserInfo = AuthorityHasAt(copy) || Part(url.get(), CURLUPART_USER).has_value() ||
                      Part(url.get(), CURLUPART_PASSWORD).has_value() ||
                      Part(url.get(), CURLUPART_OPTIONS).has_value();
  parts.hasQuery = copy.find('?') != std::string::npos;
  parts.hasFragment = copy.find('#') != std::string::npos;
  return parts;
}

}  // namespace engine
