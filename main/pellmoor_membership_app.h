#pragma once

#include <string>

// The start-up step that ties parent accounts into the game, run once before the first scene:
// it keeps the screen on, configures the membership runtime and, when that succeeds, installs the
// account screens' host and the parent area's binding. A configuration failure leaves it, so
// neither is installed and the game runs without parent accounts.
class PellmoorMembershipApp {
 public:
  static constexpr char kAppId[] = "horlune";

  static void Initialize();
  // The same steps for another app id; a build whose id is not in the maker's table stops at
  // the configuration.
  static void InitializeAs(const std::string& appId);
};
