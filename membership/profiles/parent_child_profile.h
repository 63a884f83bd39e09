#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/record_mapping.h"

// One child of a parent's shared list, copied by value wherever it crosses an interface.
struct ParentChildProfile {
  // "profile_" and 32 lower-case hex digits; the same child has the same id in every app.
  std::string id;
  std::string name;
  std::int32_t age = 0;
  std::int32_t avatar = 0;
  bool hasAge = false;

  ParentChildProfile Copy() const { return *this; }
  // Same id, name (ordinal), age, hasAge and avatar.
  bool SameDetails(const ParentChildProfile& other) const {
    return id == other.id && name == other.name && age == other.age && hasAge == other.hasAge &&
           avatar == other.avatar;
  }

  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{
        Field("id", &ParentChildProfile::id), Field("name", &ParentChildProfile::name),
        Field("age", &ParentChildProfile::age), Field("avatar", &ParentChildProfile::avatar),
        Field("hasAge", &ParentChildProfile::hasAge)};
  }
};
