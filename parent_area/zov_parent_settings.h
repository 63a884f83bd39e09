#pragma once

// The game's way into the parent area. The parent area and its membership runtime are not part
// of the game yet, so both openers decline and the caller goes on with its own screens.
class ZovParentSettings {
 public:
  // Installs both openers into the shell's hooks once the membership runtime is configured; the
  // program does this at start.
  static void Install();
  // Opens the parent area's settings page after the game's own gate; false when not taken over.
  static bool OpenAlreadyGated();
  // Opens the parent area's child-profiles page; false when not taken over.
  static bool OpenProfiles();
};
