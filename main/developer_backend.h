#pragma once

#include <optional>
#include <string>

// Two developer settings, read from the environment at start, that point the game at a backend
// of one's own (scripts/fake-backend prints them): the address that stands for the account
// backend and the maker's services, and the certificate authorities to trust for it. Without
// them the game talks to the production address and trusts the system's store.
class DeveloperBackend {
 public:
  static constexpr char kUrlVariable[] = "HORLUNE_BACKEND_URL";
  static constexpr char kCaBundleVariable[] = "HORLUNE_CA_BUNDLE";

  struct Settings {
    std::optional<std::string> baseUrl;
    std::optional<std::string> caBundle;
  };

  static Settings FromEnvironment();
  // Uses what is sound and says in the log what was refused: an address must be https without a
  // query, a fragment or a user name; a bundle must be a readable file. Returns the base address
  // the game will talk to.
  static std::string Apply(const Settings& settings);
  enum class MachineRoutes : bool { Ignored, Read };
  // Always reachable when the backend is on this machine; otherwise the machine's routes when
  // read (a window), else never (headless runs stay off the network).
  static void InstallReachability(const std::string& backendUrl, MachineRoutes routes);
};
