#pragma once

namespace engine::uitk {
class Element;
}

// Tap feedback for the buttons of a membership screen. The desktop has no feedback device, so
// Play is the one place a device effect would go and makes nothing.
class MembershipHaptics {
 public:
  static inline bool Enabled = true;

  // Gives every button under `root` feedback on click, once per tree: a click's nearest button
  // on its way up to `root` taps, when enabled and not marked "jx-own-haptic".
  static void Attach(engine::uitk::Element* root);
  static void Tap();
  static void Select();

  // How many feedback effects were asked for, for tests.
  static int playedForTesting();

 private:
  enum class Kind { Tap, Select };
  static void Play(Kind kind);
};
