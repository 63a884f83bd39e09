#include "services/player/game_user.h"

#include <stdexcept>

GameUser::GameUser() : firstLogin(LocalTimestamp::Now()) {}

const PlayerProfile& GameUser::At(int index) const {
  if (!players || index < 0 || static_cast<std::size_t>(index) >= players->size()) {
    throw std::out_of_range("GameUser: no child at index " + std::to_string(index));
  }
  return (*players)[static_cast<std::size_t>(index)];
}

PlayerProfile& GameUser::At(int index) {
  return const_cast<PlayerProfile&>(static_cast<const GameUser&>(*this).At(index));
}

void GameUser::profileCreation(std::optional<std::string> name, std::optional<std::string> age,
                               std::optional<std::string> avatar) {
  if (!players) players.emplace();
  players->emplace_back(std::move(name), std::move(age), std::move(avatar));
}

void GameUser::profileEdition(int index, std::optional<std::string> name,
                              std::optional<std::string> age, std::optional<std::string> avatar) {
  At(index).editProfile(std::move(name), std::move(age), std::move(avatar));
}

const std::optional<std::string>& GameUser::getPlayerName(int index) const {
  return At(index).getPlayerName();
}

const std::optional<std::string>& GameUser::getPlayerAge(int index) const {
  return At(index).getPlayerAge();
}

const std::optional<std::string>& GameUser::getPlayerAvatar(int index) const {
  return At(index).getPlayerAvatar();
}

void GameUser::profileDeletion(int index) {
  At(index);
  if (players->size() > 1) players->erase(players->begin() + index);
}
