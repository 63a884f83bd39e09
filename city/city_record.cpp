#include "city/city_record.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city/city_category.h"
#include "services/player/player_profile.h"

namespace city_record {
namespace {

std::optional<ItemPositions>& PositionsOf(PlayerProfile& player, std::string_view category) {
  return category == city_category::kHouse ? player.houseList : player.decoList;
}

const std::optional<ItemPositions>* PositionsOf(const PlayerProfile& player,
                                                std::string_view category) {
  if (category == city_category::kHouse) return &player.houseList;
  if (category == city_category::kDeco) return &player.decoList;
  return nullptr;
}

const std::optional<std::vector<std::string>>* NamesOf(const PlayerProfile& player,
                                                       std::string_view category) {
  if (category == city_category::kChar) return &player.characterList;
  if (category == city_category::kVehicle) return &player.vehicleList;
  return nullptr;
}

const std::vector<float>* Entry(const PlayerProfile& player, std::string_view category,
                                std::string_view name) {
  const std::optional<ItemPositions>* positions = PositionsOf(player, category);
  if (!positions || !*positions) return nullptr;
  for (const auto& [key, value] : **positions)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

bool Owns(const PlayerProfile& player, std::string_view category, std::string_view name) {
  if (city_category::KeepsPosition(category)) return Entry(player, category, name) != nullptr;
  const std::optional<std::vector<std::string>>* names = NamesOf(player, category);
  return names && *names && std::find((*names)->begin(), (*names)->end(), name) != (*names)->end();
}

std::optional<engine::Vec2> Position(const PlayerProfile& player, std::string_view category,
                                     std::string_view name) {
  const std::vector<float>* entry = Entry(player, category, name);
  if (!entry || entry->size() < 2) return std::nullopt;
  const float x = (*entry)[0];
  const float y = (*entry)[1];
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return engine::Vec2{x, y};
}

void SetPosition(PlayerProfile& player, std::string_view category, std::string_view name,
                 engine::Vec2 position) {
  std::optional<ItemPositions>& positions = PositionsOf(player, category);
  if (!positions) positions.emplace();
  for (auto& [key, value] : *positions) {
    if (key != name) continue;
    value = {position.x, position.y};
    return;
  }
  positions->emplace_back(std::string(name), std::vector<float>{position.x, position.y});
}

void AddOwned(PlayerProfile& player, std::string_view category, std::string_view name) {
  std::optional<std::vector<std::string>>& names =
      category == city_category::kChar ? player.characterList : player.vehicleList;
  if (!names) names.emplace();
  if (std::find(names->begin(), names->end(), name) == names->end()) names->emplace_back(name);
}

}  // namespace city_record
