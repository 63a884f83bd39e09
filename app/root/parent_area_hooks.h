#pragma once

#include <functional>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"

// The shell's ways into the parent area, which sits above the shell and installs them at start.
// An opener answers false when it does not take over; so does one that is not installed, and the
// shell then goes on with its own screens.
class ParentAreaHooks {
 public:
  using Opener = std::function<bool()>;
  using AccountFinisher = std::function<engine::Task<void>(engine::CancellationToken)>;

  static void Install(Opener openAlreadyGated, Opener openProfiles);
  // What the parent area does after the account card finished a sign-in or a registration (the
  // first child profile); the account screens await it. Done at once while none is installed.
  static void InstallAccountFinisher(AccountFinisher finish);
  static engine::Task<void> FinishAccountAsync(engine::CancellationToken token);
  // The parent area's settings page, after the game's own gate.
  static bool OpenAlreadyGated();
  // The parent area's child-profiles page.
  static bool OpenProfiles();
};
