#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.h"

class PlayerProfile;

// What the child's record says about city items: which are owned and where houses and
// decorations stand. Positions come from a file, so they are checked before they are used.
namespace city_record {

bool Owns(const PlayerProfile& player, std::string_view category, std::string_view name);
// The stored place of a house or decoration; nothing when it is missing, short or not finite.
std::optional<engine::Vec2> Position(const PlayerProfile& player, std::string_view category,
                                     std::string_view name);
// Adds or moves a house or decoration to `position`.
void SetPosition(PlayerProfile& player, std::string_view category, std::string_view name,
                 engine::Vec2 position);
// Adds a character or vehicle once.
void AddOwned(PlayerProfile& player, std::string_view category, std::string_view name);

}  // namespace city_record
