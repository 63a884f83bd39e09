#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "membership/transport/membership_exception.h"

// How a refused reply (status outside 200..299) becomes one failure: the error name of its body,
// through the backend's name tables for backend calls, else the snake_case rule, else
// "service_unavailable". Logs the refusal without the body, the ticket or the query.
struct MembershipRefusal {
  std::string_view logPath;  // the request path without its query
  bool accountCall = false;  // a "/Client/" call to the backend title
  bool cloudObjects = false;

  MembershipException FromReply(std::int64_t status, const std::string& body) const;
};
