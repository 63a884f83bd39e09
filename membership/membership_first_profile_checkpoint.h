#pragma once

#include <string>

// Whether the first child profile is still owed after a parent signed in or signed up, kept per
// parent across restarts, and a session-wide "later" that ends with the process.
class MembershipFirstProfileCheckpoint {
 public:
  static constexpr char kKeyPrefix[] = "Pellmoor.FirstChild.";

  // False while put off, while signed out, or when this parent owes nothing.
  static bool Pending();
  // Both clear the deferral first; both fail with "sign_in_required" when signed out.
  static void Require();
  static void Complete();
  static void DeferForThisSession();
};
