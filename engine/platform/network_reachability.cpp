#include "engine/platform/network_reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/net/url_parts.h"

namespace engine {
namespace {

// A routing table is a few lines per interface; anything longer is not one.
constexpr std::streamsize kMaxTableBytes = 256 * 1024;
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

std::optional<std::string> ReadTable(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(kMaxTableBytes), '\0');
  in.read(text.data(), kMaxTableBytes);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

std::optional<unsigned long> Hex(const std::string& text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::size_t used = 0;
  try {
    unsigned long value = std::stoul(text, &used, 16);
    return used == text.size() ? std::optional(value) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool AllZero(const std::string& text) {
  return !text.empty() && text.find_first_not_of('0') == std::string::npos;
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", after a header line.
bool Ipv4Default(std::string_view table) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> f = Fields(line);
    if (f.size() < 8 || f[0] == "lo") continue;
    std::optional<unsigned long> flags = Hex(f[3]);
    if (AllZero(f[1]) && AllZero(f[7]) && flags && (*flags & kRouteUp) && !(*flags & kRouteReject))
      return true;
  }
  return false;
}

// "destination prefix source prefix next-hop metric refs use flags iface", no header; the
// kernel lists unreachable defaults on "lo" with the reject flag.
bool Ipv6Default(std::string_view table) {
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f = Fields(line);
    if (f.size() < 10 || f[9] == "lo") continue;
    std::optional<unsigned long> flags = Hex(f[8]);
    if (AllZero(f[0]) && AllZero(f[1]) && flags && (*flags & kRouteUp) &&
        !(*flags & kRouteReject))
      return true;
  }
  return false;
}

}  // namespace

NetworkReachability::NetworkReachability(Sources sources, LoopbackService loopback)
    : sources_(std::move(sources)), loopback_(loopback) {}

bool NetworkReachability::Reachable() {
  if (loopback_ == LoopbackService::Yes) return true;
  const double now = Time::realtimeSinceStartup();
  if (checkedAt_ && now - *checkedAt_ < sources_.recheckSeconds) return reachable_;
  checkedAt_ = now;
  const std::optional<std::string> ipv4 = ReadTable(sources_.ipv4Routes);
  const std::optional<std::string> ipv6 = ReadTable(sources_.ipv6Routes);
  reachable_ = HasDefaultRoute(ipv4 ? std::optional<std::string_view>(*ipv4) : std::nullopt,
                               ipv6 ? std::optional<std::string_view>(*ipv6) : std::nullopt);
  return reachable_;
}

bool NetworkReachability::HasDefaultRoute(std::optional<std::string_view> ipv4Table,
                                          std::optional<std::string_view> ipv6Table) {
  return (ipv4Table && Ipv4Default(*ipv4Table)) || (ipv6Table && Ipv6Default(*ipv6Table));
}

bool NetworkReachability::IsLoopbackUrl(std::string_view url) {
  std::optional<UrlParts> parts = ParseAbsoluteUrl(url);
  if (!parts) return false;
  std::string host = parts->host;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost") return true;
  // Only an address written as one counts: "127.example.org" is a name like any other.
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace engine
