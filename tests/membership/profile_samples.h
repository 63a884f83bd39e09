#pragma once

#include <cstdio>
#include <string>

#include "membership/profiles/parent_child_profile.h"

namespace membership_tests {

// A valid child whose id is made from n.
inline ParentChildProfile Child(int n, std::string name = "", int age = 0) {
  char hex[33];
  std::snprintf(hex, sizeof hex, "%032x", n);
  return {"profile_" + std::string(hex), name.empty() ? "Child " + std::to_string(n) : name, age,
          n % 5, age > 0};
}

}  // namespace membership_tests
