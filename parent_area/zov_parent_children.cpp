/*
 * Carries child profiles into the game's player list and older players back out as child profiles.
 * SelectChild fills the player with the matching id, or a new one, while LegacyChildren only
 * reads; MembershipLegacyProfileAdapter converts ids between the two sides. Selecting and removing
 * change the loaded list of GameUserManager's user in place, then end in SaveAndShowSelection, so
 * nothing happens there until the players are loaded.
 */
#include "parent_area/zov_parent_children.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/root/central_control.h"
#include "engine/platform/guid.h"
#include "engine/uitk/utf_text.h"
#include "membership/transport/membership_text_measure.h"
#include "services/player/game_user_manager.h"

namespace {

bool PlayersLoaded() {
  return GameUserManager::User() && GameUserManager::User()->players;
}

bool Unnamed(const PlayerProfile& player) {
  // A player still called "YourName" counts as unnamed, just like one with a blank name.
  const std::string name = player.playerName.value_or("");
  return MembershipTextMeasure::IsBlank(name) || name == "YourName";
}

template <class T>
bool Empty(const std::optional<T>& list) {
  return !list || list->empty();
}

bool Untouched(const PlayerProfile& player) {
  return player.coinEarn < 1 && player.giftProgress < 1 && Empty(player.houseList) &&
         Empty(player.decoList) && Empty(player.characterList) && Empty(player.vehicleList);
}

// A whole number with nothing around it, as the game stores ages and avatar numbers.
std::optional<long> WholeNumber(const std::string& text) {
  // Nine characters at most keep the value within a 32-bit long, so strtol cannot overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // Stopping before the terminator means something follows the digits, as in "12a".
  if (*end != '\0') return std::nullopt;
  return value;
}

std::string AvatarName(int avatar) {
  char name[16];
  std::snprintf(name, sizeof name, "Avatar_%02d", avatar);
  return name;
}

}  // namespace

PlayerProfile ZovParentChildren::NewDefaultPlayer() {
  return PlayerProfile(std::nullopt, std::string("4"), std::nullopt);
}

void ZovParentChildren::SaveAndShowSelection(int index) {
  GameUserManager::SetProfileID(index);
  GameUserManager::UpdateUserData();
  if (CentralControl* root = CentralControl::Instance()) root->UpdatePlayerProfile();
}

void ZovParentChildren::SelectChild(const std::optional<ParentChildProfile>& child) {
  if (!child || !PlayersLoaded()) return;
  // The id is converted before anything changes, so a malformed one throws with the player list
  // untouched.
  std::string gameId = MembershipLegacyProfileAdapter::GameId(child->id);
  auto& players = *GameUserManager::User()->players;
  auto found = std::find_if(players.begin(), players.end(),
                            [&](const PlayerProfile& p) { return p.profileID == gameId; });
  if (found == players.end()) {
    players.push_back(NewDefaultPlayer());
    players.back().profileID = gameId;
    // push_back may move the vector's storage, so `found` is taken afresh from the new end.
    found = players.end() - 1;
  }
  // These are written on each selection, for an existing player too, so the game picks up later
  // edits of the child.
  found->playerName = child->name;
  found->playerAge = child->hasAge ? std::to_string(child->age) : "";
  found->playerIcon = AvatarName(child->avatar);
  SaveAndShowSelection(static_cast<int>(found - players.begin()));
}

std::vector<std::optional<ParentChildProfile>> ZovParentChildren::LegacyChildren(
    const std::vector<PlayerProfile>& players) {
  std::vector<std::optional<ParentChildProfile>> children;
  int unnamed = 0;
  for (const PlayerProfile& player : players) {
    // Counts the children taken so far, so skipped players do not use up the limit.
    if (children.size() >= kMaxLegacyChildren) break;
    if (!player.profileID || !engine::Guid::Parse(*player.profileID)) continue;
    bool noName = Unnamed(player);
    if (noName && Untouched(player)) continue;
    ParentChildProfile child;
    auto age = WholeNumber(player.playerAge.value_or(""));
    child.hasAge = age && *age >= 1 && *age <= 18;
    child.age = child.hasAge ? static_cast<int>(*age) : 0;
    const std::string icon = player.playerIcon.value_or("");
    auto number = icon.starts_with("Avatar_") ? WholeNumber(icon.substr(7)) : std::nullopt;
    // "Avatar_07" gives 7, and 7 % 5 makes it avatar 2; without the prefix or a whole number it is
    // 0.
    child.avatar = number ? static_cast<int>(std::labs(*number) % 5) : 0;
    // The counter rises only for unnamed players that are kept, so they become "Child 1", "Child
    // 2" without gaps.
    std::string name = noName ? "Child " + std::to_string(++unnamed)
                              : MembershipTextMeasure::Trim(*player.playerName);
    child.name = std::string(engine::uitk::UtfText::PrefixWithin(name, 80));
    child.id = MembershipLegacyProfileAdapter::SharedId(*player.profileID);
    children.push_back(std::move(child));
  }
  return children;
}

engine::Task<MembershipLegacyProfileAdapter::OldPlayers> ZovParentChildren::ReadLegacyChildrenAsync(
    engine::CancellationToken) {
  if (!PlayersLoaded()) throw std::logic_error("Player data is not loaded yet.");
  co_return LegacyChildren(*GameUserManager::User()->players);
}

void ZovParentChildren::RemovePlayersOf(const std::vector<ParentChildProfile>& children) {
  if (!PlayersLoaded()) return;
  std::vector<std::string> gameIds;
  for (const ParentChildProfile& child : children) {
    try {
      gameIds.push_back(MembershipLegacyProfileAdapter::GameId(child.id));
    } catch (const std::exception&) {
      continue;  // an id no player can carry has no player to remove
    }
  }
  auto& players = *GameUserManager::User()->players;
  std::erase_if(players, [&](const PlayerProfile& p) {
    return p.profileID && std::find(gameIds.begin(), gameIds.end(), *p.profileID) != gameIds.end();
  });
  // Index 0 is selected next, so the list must hold at least one player.
  if (players.empty()) players.push_back(NewDefaultPlayer());
  SaveAndShowSelection(0);
}
