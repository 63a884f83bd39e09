#include "membership_ui/membership_secret.h"

#include <string.h>

void MembershipSecret::Wipe(std::string& secret) {
  // explicit_bzero is never optimised away, unlike a plain fill of memory about to be dropped.
  explicit_bzero(secret.data(), secret.capacity());
  secret.clear();
}
