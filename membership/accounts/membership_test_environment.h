#pragma once

#include <optional>
#include <string_view>

// The one test of a parent account id's form.
class MembershipTestEnvironment {
 public:
  // "playfab:" + the production title id + ":" + 1 to 64 digits or upper-case A to F, and
  // nothing else.
  static bool IsParentAccount(std::optional<std::string_view> value);
};
