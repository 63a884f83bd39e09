#pragma once

#include <cstdint>

// Where the parent's contact e-mail stands. Checking is the state after every change of parent.
enum class MembershipEmailVerification : std::int32_t {
  Unknown = 0,
  Missing = 1,
  Unverified = 2,
  Pending = 3,
  Confirmed = 4,
  Checking = 5,
};
