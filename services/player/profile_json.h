#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/player/game_user.h"
#include "services/player/player_profile.h"

// How child records look in JSON: in the profile file and in cloud players.
// Reading matches keys exactly, else ignoring letter case; unknown keys are ignored; a missing
// key keeps a new record's value and a null sets a text or collection to none. A value of the
// wrong kind throws engine::json::JsonError naming the field.
class ProfileJson {
 public:
  static constexpr std::size_t kFieldCount = 15;
  // The keys of a player, in the order they are written.
  static const std::array<std::string_view, kFieldCount>& FieldNames();

  static nlohmann::ordered_json ToJson(const PlayerProfile& player);
  // "firstLogin" and "players" only.
  static nlohmann::ordered_json ToJson(const GameUser& user);
  // Compact text as the profile file holds it (floats as 32-bit).
  static std::string Write(const nlohmann::ordered_json& root);

  static PlayerProfile ReadPlayer(const nlohmann::ordered_json& json);
  static GameUser ReadUser(const nlohmann::ordered_json& json);
  // Parses strictly first.
  static GameUser ReadUserText(std::string_view text);
};
