#pragma once

#include <optional>
#include <string>

// The game's title at the PlayFab backend service: build settings, with the base address
// replaceable so that tests can point the whole layer, and its exact-address rules, at a fake.
class PlayFabTitle {
 public:
  // The production title id, as it appears in parent account ids.
  static std::string Id();
  // The development title id: records made under it on a tester's device stay readable.
  static std::string DevelopmentId();
  // "https://" and the title's host; compared as a whole text wherever the backend is singled out.
  static std::string BaseUrl();
  // None restores the build's address; a process-state reset does too.
  static void SetBaseUrlForTesting(std::optional<std::string> baseUrl);
};
