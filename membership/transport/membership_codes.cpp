#include "membership/transport/membership_codes.h"

#include <algorithm>

namespace MembershipCodes {

bool IsServiceCode(std::string_view name) {
  return !name.empty() && name.size() <= 80 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
  });
}

}  // namespace MembershipCodes
