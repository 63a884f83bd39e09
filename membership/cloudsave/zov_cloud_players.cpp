/*
 * Turns the game's loaded children into the JSON arrays that the cloud document and the local
 * store work with. Record is the path to the store: it first renames children whose ids the
 * document lists as deleted, then passes the resulting list to the store's Update. The pristine
 * test builds a new default child and compares it with the document's only child.
 */
#include "membership/cloudsave/zov_cloud_players.h"

#include <optional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/guid.h"
#include "services/player/game_user_manager.h"
#include "services/player/player_profile.h"
#include "services/player/profile_json.h"

namespace {

using Value = ZovCloudPlayers::Value;

PlayerProfile FreshProfile() {
  return PlayerProfile(std::nullopt, "4", std::nullopt);
}

// A child's text without what differs between any two fresh children.
std::string WithoutIdentity(Value player) {
  // player is a copy, so the caller's JSON stays whole; erasing a key that is absent does nothing.
  for (const char* key : {"profileID", "lastUpdated", "buildversion"}) player.erase(key);
  return ZovCloudDocument::Canonical(player);
}

}  // namespace

Value ZovCloudPlayers::Current() {
  Value players = Value::array();
  const GameUser* user = GameUserManager::User();
  if (user == nullptr || !user->players) return players;
  for (const PlayerProfile& player : *user->players) players.push_back(ProfileJson::ToJson(player));
  return players;
}

Value ZovCloudPlayers::Fresh() {
  Value players = Value::array();
  players.push_back(ProfileJson::ToJson(FreshProfile()));
  return players;
}

bool ZovCloudPlayers::IsPristine(const ZovCloudDocument& document) {
  // A document with one default child but a deleted id still has something to merge: taking the
  // cloud's copy as it is would drop the deletion.
  if (!document.Deleted().empty()) return false;
  const Value players = document.Players();
  return players.size() == 1 &&
         WithoutIdentity(players[0]) == WithoutIdentity(ProfileJson::ToJson(FreshProfile()));
}

void ZovCloudPlayers::Record(ZovCloudLocalStore& store) {
  RenameDeletedIds(store.Document());
  store.Update(Current());
}

void ZovCloudPlayers::RenameDeletedIds(const ZovCloudDocument& document) {
  GameUser* user = GameUserManager::User();
  if (user == nullptr || !user->players) return;
  const std::set<std::string> deleted = document.Deleted();
  // Taken before the loop changes an id, so the comparison below is with the old one.
  const std::string selected = GameUserManager::GetProfileID();
  for (std::size_t i = 0; i < user->players->size(); ++i) {
    PlayerProfile& player = (*user->players)[i];
    if (!player.profileID || !deleted.contains(*player.profileID)) continue;
    const bool wasSelected = *player.profileID == selected;
    player.profileID = engine::NewGuid().ToHyphenated();
    // The selection is set by the child's position in the list, not by its id.
    if (wasSelected) GameUserManager::SetProfileID(static_cast<std::int32_t>(i));
    engine::Log::Info("[Membership] cloud save: child " + std::to_string(i) +
                      " carried the id of a child deleted elsewhere; it keeps its progress "
                      "under the new id " + *player.profileID);
  }
}
