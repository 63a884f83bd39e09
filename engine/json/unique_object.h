#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

using Members = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

// An object of members whose keys the caller knows to differ, built in one pass and in the
// given order. Inserting member by member would look through every earlier key each time,
// which makes an object of many keys quadratic to build.
nlohmann::ordered_json ObjectOfUniqueMembers(Members members);

}  // namespace engine::json
