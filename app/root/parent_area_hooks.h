#pragma once

#include <functional>

// The shell's ways into the parent area, which sits above the shell and installs them at start.
// An opener answers false when it does not take over; so does one that is not installed, and the
// shell then goes on with its own screens.
class ParentAreaHooks {
 public:
  using Opener = std::function<bool()>;

  static void Install(Opener openAlreadyGated, Opener openProfiles);
  // The parent area's settings page, after the game's own gate.
  static bool OpenAlreadyGated();
  // The parent area's child-profiles page.
  static bool OpenProfiles();
};
