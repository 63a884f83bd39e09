#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/player/game_user.h"
#include "services/player/player_profile.h"

// The process-wide store of the children's records and of the selected child. Everything runs on
// the main thread. The selection lives in the preference "profileID" and in the index here;
// SetProfileID is the one place that writes both.
class GameUserManager {
 public:
  using SaveCallback = std::function<void(bool)>;
  using DeleteCallback = std::function<void(bool success, const std::string& errorCode)>;

  // The loaded root; nullptr before loading.
  static GameUser* User();
  // The selected child; throws std::out_of_range when there is no selection inside the list.
  static PlayerProfile& Player();
  // The selected child, or nullptr when there is no selection inside the list.
  static PlayerProfile* SelectedPlayer();
  static std::int32_t selectedProfileIndex();

  // Reads "Player/PlayerProfile.json" from the data folder, or creates it with one child, and
  // selects the child of the stored "profileID". A damaged file (unreadable, too big, not JSON,
  // no players) is kept aside as PlayerProfile.json.corrupt-<UTC time>; the game then goes on
  // from PlayerProfile.json.bak when that one is sound (also when the file itself is missing),
  // else as on a first start. A child read without an id gets a fresh one. Pending files that
  // an earlier run left are removed first.
  static void LoadUserProgressData();
  // Stamps the selected child and writes the whole file; writes nothing when no child carries
  // the stored id. The callback is never called.
  static void SaveUserData(const SaveCallback& callback);
  static void UpdateProfileProgress(const SaveCallback& callback);
  // Writes the file from the current list; throws engine::FileError when the write fails and
  // the cloud-save store does not hold these players.
  static void UpdateUserData();
  // Removes the child whose id is stored, whatever the index; answers false and "E1" when none.
  static void DeleteUserData(int index, const DeleteCallback& callback);

  // Throws InvalidDataError, or the reader's JsonError for a value of the wrong kind.
  static void ValidateCloudPlayers(const nlohmann::ordered_json& players);
  // Validates, replaces the list, re-selects the stored child (else the first) and writes.
  static void ApplyCloudPlayers(const nlohmann::ordered_json& players);

  static std::string GetProfileID();
  static void SetProfileID(std::int32_t targetedProfileIndex);
  // Replaces the root with one read from a whole profile text; writes nothing and keeps the index.
  static void RestoreUser(std::string_view json);
  static std::int32_t GetPlayerCount();
};
