#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/profiles/i_membership_parent_profile_store.h"

// The child list on the cloud object "profiles": every operation reads, changes, validates the
// whole list and writes it back only if nobody wrote in between. No retry here: a conflict goes
// to the caller. Holds nothing but its opener, so operations may overlap.
class MembershipParentProfileStore final : public IMembershipParentProfileStore {
 public:
  using OpenStore = std::function<PlayFabAppCloudSave()>;

  // A missing opener is a programming error (std::invalid_argument "openStore").
  explicit MembershipParentProfileStore(OpenStore openStore);

  engine::Task<ParentProfileCollection> LoadAsync(engine::CancellationToken token) override;
  engine::Task<ParentChildProfile> CreateAsync(ParentChildProfile draft,
                                               engine::CancellationToken token) override;
  engine::Task<void> UpdateAsync(ParentChildProfile draft,
                                 engine::CancellationToken token) override;
  engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken token) override;
  // Merges the seeds once per app marker; stored children win over seeds with their id.
  engine::Task<void> ImportLegacyAsync(std::string app, std::vector<ParentChildProfile> seeds,
                                       engine::CancellationToken token);

 private:
  struct Opened;
  static engine::Task<Opened> OpenAndReadAsync(OpenStore openStore,
                                               engine::CancellationToken token);
  static engine::Task<void> WriteAsync(Opened opened, engine::CancellationToken token);

  OpenStore openStore_;
};
