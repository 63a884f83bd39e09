#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/json/record_mapping.h"

// The body with which a service refuses a request; only its error name is read.
struct MembershipServiceError {
  std::optional<std::string> error;

  static constexpr auto Fields() {
    return std::tuple{engine::json::Field("error", &MembershipServiceError::error)};
  }
};
