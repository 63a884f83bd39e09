#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Whether this machine can reach the internet, as the desktop knows it: a default route in the
// kernel's IPv4 or IPv6 routing table, or a service that lives on this machine's loopback. The
// tables are read at most once every few seconds, so asking every frame costs nothing.
class NetworkReachability {
 public:
  struct Sources {
    std::filesystem::path ipv4Routes = "/proc/net/route";
    std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
    double recheckSeconds = 5.0;
  };
  enum class LoopbackService : bool { No, Yes };

  explicit NetworkReachability(Sources sources, LoopbackService loopback = LoopbackService::No);

  bool Reachable();

  // A table as the kernel lists it, header line first; absent text has no route.
  static bool HasDefaultRoute(std::optional<std::string_view> ipv4Table,
                              std::optional<std::string_view> ipv6Table);
  // "https://127.0.0.1:8443", "https://localhost", "https://[::1]/x" and the like.
  static bool IsLoopbackUrl(std::string_view url);

 private:
  Sources sources_;
  LoopbackService loopback_;
  std::optional<double> checkedAt_;
  bool reachable_ = false;
};

}  // namespace engine
