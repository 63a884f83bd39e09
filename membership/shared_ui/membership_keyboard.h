#pragma once

// The height of the on-screen keyboard over the membership screens.
class MembershipKeyboard {
 public:
  // Screen pixels; 0 while no keyboard shows (always on a desktop without one).
  static float Height();
};
