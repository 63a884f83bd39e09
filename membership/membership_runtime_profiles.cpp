#include <memory>

#include "membership/accounts/membership_app_catalog.h"
#include "membership/cloudsave/cloud_object_names.h"
#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership/profiles/membership_parent_profile_store.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"

namespace {

constexpr int kCloudTimeoutSeconds = 15;

PlayFabAppCloudSave OpenCloudObject(std::string_view app) {
  MembershipRuntime::RequireHost();
  if (!MembershipRuntime::IsSignedIn())
    throw MembershipException(MembershipCodes::kSignInRequired, 0);
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  auto transport = std::make_shared<WebMembershipTransport>(PlayFabTitle::BaseUrl(),
                                                            kCloudTimeoutSeconds, false, true);
  return PlayFabAppCloudSave(std::string(app), std::move(transport),
                             MembershipRuntime::Host()->Client()->ParentSession(), [revision] {
                               return MembershipRuntime::IsSignedIn() &&
                                      MembershipRuntime::ParentSessionRevision() == revision;
                             });
}

}  // namespace

PlayFabAppCloudSave MembershipRuntime::OpenParentProfilesCloudSave() {
  return OpenCloudObject(CloudObjectNames::kProfiles);
}

PlayFabAppCloudSave MembershipRuntime::OpenHorluneCloudSave() {
  RequireHost();
  // The game's own save belongs to one app: a build that runs as another of the maker's apps
  // must not read or overwrite it.
  const MembershipCatalogApp* row = MembershipAppCatalog::Find(AppId());
  if (!row || ThisAppBundle() != row->BundleId())
    throw MembershipException(MembershipCodes::kCloudAppNotEnabled, 0);
  return OpenCloudObject(CloudObjectNames::kHorlune);
}

MembershipParentProfileStore MembershipRuntime::OpenParentProfiles() {
  return MembershipParentProfileStore(&MembershipRuntime::OpenParentProfilesCloudSave);
}

engine::Task<ParentProfileCollection> MembershipRuntime::LoadParentProfilesAsync(
    engine::CancellationToken token) {
  // The store only holds its opener, so it may go before the load ends.
  return OpenParentProfiles().LoadAsync(std::move(token));
}
