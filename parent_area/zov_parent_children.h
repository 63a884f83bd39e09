#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/profiles/membership_legacy_profile_adapter.h"
#include "membership/profiles/parent_child_profile.h"

class PlayerProfile;

// How the parent's child profiles meet the game's own players: a selected child becomes (or
// reuses) a player, the game's older players are offered once to the shared list, and the
// players of deleted children leave with the parent account.
class ZovParentChildren {
 public:
  // Makes the child the game's selected player, adding one when the game has none for it;
  // "profiles_invalid" for a malformed id. Nothing without a child or before players load.
  static void SelectChild(const std::optional<ParentChildProfile>& child);
  // The game's players as child profiles, at once; fails while the players are not loaded.
  static engine::Task<MembershipLegacyProfileAdapter::OldPlayers> ReadLegacyChildrenAsync(
      engine::CancellationToken token);
  // The older players as the shared list would take them (at most 20, untouched unnamed ones
  // left out).
  static std::vector<std::optional<ParentChildProfile>> LegacyChildren(
      const std::vector<PlayerProfile>& players);
  // Removes the players of `children`, keeping at least one, selects the first and saves.
  static void RemovePlayersOf(const std::vector<ParentChildProfile>& children);

  static constexpr std::size_t kMaxLegacyChildren = 20;

 private:
  static PlayerProfile NewDefaultPlayer();
  static void SaveAndShowSelection(int index);
};
