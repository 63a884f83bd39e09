#pragma once

#include <optional>
#include <string_view>

// The transport's name tables: the backend's error names that get a code of the layer. Account
// calls use one table, cloud-object transports the other; names are compared exactly.
namespace PlayFabErrorNames {

std::optional<std::string_view> AccountCode(std::string_view errorName);
std::optional<std::string_view> ObjectStoreCode(std::string_view errorName);

}  // namespace PlayFabErrorNames
