#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Bought city items: the item's object name to its position (x, then y), in the order bought.
using ItemPositions = std::vector<std::pair<std::string, std::vector<float>>>;

// One child's record. The fields are in the order of the profile file's keys.
class PlayerProfile {
 public:
  // A new record; an absent name, age or avatar gets "YourName", "YourAge" or "Avatar_00".
  PlayerProfile(std::optional<std::string> name, std::optional<std::string> age,
                std::optional<std::string> avatar);

  // Sets the avatar and age as given (none stays none) and the name, or "YourName" when absent.
  void editProfile(std::optional<std::string> name, std::optional<std::string> age,
                   std::optional<std::string> avatar);

  const std::optional<std::string>& getPlayerName() const { return playerName; }
  const std::optional<std::string>& getPlayerAge() const { return playerAge; }
  const std::optional<std::string>& getPlayerAvatar() const { return playerIcon; }

  std::optional<std::string> playerName;
  std::optional<std::string> playerAge;
  std::optional<std::string> playerIcon;
  std::optional<std::string> profileID;
  std::optional<std::string> buildversion;
  std::int32_t giftProgress = 0;
  std::int32_t coinEarn = 0;
  std::optional<ItemPositions> houseList;
  std::optional<ItemPositions> decoList;
  std::optional<std::vector<std::string>> characterList;
  std::optional<std::vector<std::string>> vehicleList;
  std::int32_t clockMode = 2;
  std::int32_t clockLevel = 0;
  std::int32_t clockUI = 1;
  std::int64_t lastUpdated = 0;

  bool operator==(const PlayerProfile&) const = default;
};
