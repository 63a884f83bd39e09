#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "membership/profiles/membership_parent_profile_store.h"

// The parent's child list as a game with older players of its own sees it: on the first load
// for a parent those players are brought into the list once, marked with the game's app
// marker. Also converts between the shared child id and the game's player id.
class MembershipLegacyProfileAdapter final : public IMembershipParentProfileStore {
 public:
  using OldPlayers = std::optional<std::vector<std::optional<ParentChildProfile>>>;
  using ReadOldPlayers = std::function<engine::Task<OldPlayers>(engine::CancellationToken)>;

  // Argument errors (std::invalid_argument) name "app", "store" or "read".
  MembershipLegacyProfileAdapter(std::shared_ptr<MembershipParentProfileStore> store,
                                 std::string app, ReadOldPlayers read);

  const std::string& App() const { return app_; }

  // "profile_" and the 32 lower-case digits of a GUID in any standard text form; fails with
  // "profiles_invalid".
  static std::string SharedId(const std::string& legacyId);
  // The hyphenated lower-case GUID of a shared id; fails with "profiles_invalid".
  static std::string GameId(const std::optional<std::string>& sharedId);

  engine::Task<ParentProfileCollection> LoadAsync(engine::CancellationToken token) override;
  engine::Task<ParentChildProfile> CreateAsync(ParentChildProfile draft,
                                               engine::CancellationToken token) override;
  engine::Task<void> UpdateAsync(ParentChildProfile draft,
                                 engine::CancellationToken token) override;
  engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken token) override;

 private:
  static engine::Task<ParentProfileCollection> LoadWithImportAsync(
      std::shared_ptr<MembershipParentProfileStore> store, std::string app, ReadOldPlayers read,
      engine::CancellationToken token);
  static engine::Task<std::vector<std::optional<ParentChildProfile>>> ReadOldPlayersAsync(
      ReadOldPlayers read, engine::CancellationToken token);

  std::shared_ptr<MembershipParentProfileStore> store_;
  std::string app_;
  ReadOldPlayers read_;
};
