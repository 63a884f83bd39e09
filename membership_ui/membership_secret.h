#pragma once

#include <string>

// Passwords are wiped where the card held them once the request that needs them is made, so a
// copy never lingers in freed memory or in a string someone might print.
class MembershipSecret {
 public:
  // Overwrites every byte of the buffer, then empties it.
  static void Wipe(std::string& secret);
};
