#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/player/local_timestamp.h"
#include "services/player/player_profile.h"

// The root of the profile file: when it was made, and the children in the order they were added.
class GameUser {
 public:
  // Stamped with the current local time; no list until the creator gives one.
  GameUser();

  // None of these saves; the caller saves afterwards. A bad index throws std::out_of_range.
  void profileCreation(std::optional<std::string> name, std::optional<std::string> age,
                       std::optional<std::string> avatar);
  void profileEdition(int index, std::optional<std::string> name, std::optional<std::string> age,
                      std::optional<std::string> avatar);
  const std::optional<std::string>& getPlayerName(int index) const;
  const std::optional<std::string>& getPlayerAge(int index) const;
  const std::optional<std::string>& getPlayerAvatar(int index) const;
  // Removes the child only when another one is left.
  void profileDeletion(int index);

  LocalTimestamp firstLogin;
  std::optional<std::vector<PlayerProfile>> players;

 private:
  const PlayerProfile& At(int index) const;
  PlayerProfile& At(int index);
};
