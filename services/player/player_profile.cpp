#include "services/player/player_profile.h"

#include "engine/core/clock.h"
#include "engine/platform/guid.h"

PlayerProfile::PlayerProfile(std::optional<std::string> name, std::optional<std::string> age,
                             std::optional<std::string> avatar)
    : houseList(ItemPositions{}),
      decoList(ItemPositions{}),
      characterList(std::vector<std::string>{}),
      vehicleList(std::vector<std::string>{}) {
  lastUpdated = engine::Clocks::UtcNowUnixMilliseconds();
  editProfile(name ? std::move(name) : "YourName", age ? std::move(age) : "YourAge",
              avatar ? std::move(avatar) : "Avatar_00");
  profileID = engine::NewGuid().ToHyphenated();
}

void PlayerProfile::editProfile(std::optional<std::string> name, std::optional<std::string> age,
                                std::optional<std::string> avatar) {
  playerIcon = std::move(avatar);
  playerAge = std::move(age);
  playerName = name ? std::move(name) : "YourName";
  lastUpdated = engine::Clocks::UtcNowUnixMilliseconds();
}
