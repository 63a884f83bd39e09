#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// The member of an object whose key is exactly name, else the first whose key equals name
// ignoring ASCII letter case; nullptr when there is none or when object is not an object.
const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& object, std::string_view name);

}  // namespace engine::json
