#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/player/game_user.h"

// What cloud saving does around the profile file. The player store calls these at its load and
// save; the cloud-save driver installs its own. Until one is installed, the profile file is all
// there is: the hooks change nothing and the profile text carries no cloud keys.
class CloudSaveHooks {
 public:
  virtual ~CloudSaveHooks() = default;

  // After the profile file was loaded; mirror is its text parsed as an object, or none.
  virtual void Loaded(const std::optional<nlohmann::ordered_json>& mirror);
  // Before the profile file is written.
  virtual void Saved();
  // The compact profile text of user: "firstLogin" and "players".
  virtual std::string LocalJson(const GameUser& user);
  // Whether a device store already holds the current players.
  virtual bool HasDurableCurrentSnapshot();

  static CloudSaveHooks& Current();
  // Replaces the hooks until the next runtime starts.
  static void Install(std::unique_ptr<CloudSaveHooks> hooks);
};
