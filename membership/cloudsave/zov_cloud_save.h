#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/player/game_user.h"

// The game's hooks into cloud saving around the profile file. The cloud-save driver is not part
// of the game yet, so there is never a device store: the hooks change nothing and the profile
// text carries no cloud keys.
class ZovCloudSave {
 public:
  // After the profile file was loaded; mirror is its text parsed as an object, or none.
  static void Loaded(const std::optional<nlohmann::ordered_json>& mirror);
  // Before the profile file is written.
  static void Saved();
  // The compact profile text of user: "firstLogin" and "players".
  static std::string LocalJson(const GameUser& user);
  // Whether a device store already holds the current players; never without the driver.
  static bool HasDurableCurrentSnapshot();
};
