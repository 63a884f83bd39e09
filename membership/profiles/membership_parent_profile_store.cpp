#include "membership/profiles/membership_parent_profile_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"

namespace {

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

// The draft with its name trimmed, checked on its own before anything is sent.
ParentChildProfile CheckedDraft(const ParentChildProfile& draft) {
  ParentChildProfile copy = draft.Copy();
  copy.name = MembershipTextMeasure::Trim(copy.name);
  ParentProfileCollection alone;
  alone.profiles.push_back(copy);
  ParentProfileCollection::Validate(alone);
  return copy;
}

std::vector<ParentChildProfile>::iterator FindId(std::vector<ParentChildProfile>& profiles,
                                                 const std::string& id) {
  return std::find_if(profiles.begin(), profiles.end(),
                      [&](const ParentChildProfile& profile) { return profile.id == id; });
}

bool Holds(const std::vector<std::string>& markers, const std::string& app) {
  return std::find(markers.begin(), markers.end(), app) != markers.end();
}

}  // namespace

struct MembershipParentProfileStore::Opened {
  PlayFabAppCloudSave store;
  AppCloudSnapshot snapshot;
  ParentProfileCollection list;
};

MembershipParentProfileStore::MembershipParentProfileStore(OpenStore openStore)
    : openStore_(std::move(openStore)) {
  if (!openStore_) throw std::invalid_argument("openStore");
}

engine::Task<MembershipParentProfileStore::Opened> MembershipParentProfileStore::OpenAndReadAsync(
    OpenStore openStore, engine::CancellationToken token) {
  PlayFabAppCloudSave store = openStore();
  AppCloudSnapshot snapshot = co_await store.ReadAsync(token);
  ParentProfileCollection list = snapshot.Json()
                                     ? ParentProfileCollection::FromJson(*snapshot.Json())
                                     : ParentProfileCollection::Empty();
  co_return Opened{std::move(store), std::move(snapshot), std::move(list)};
}

engine::Task<void> MembershipParentProfileStore::WriteAsync(Opened opened,
                                                            engine::CancellationToken token) {
  std::string json = opened.list.ToJson();
  co_await opened.store.WriteAsync(opened.snapshot, std::move(json), token);
}

engine::Task<ParentProfileCollection> MembershipParentProfileStore::LoadAsync(
    engine::CancellationToken token) {
  Opened opened = co_await OpenAndReadAsync(openStore_, token);
  co_return std::move(opened.list);
}

engine::Task<ParentChildProfile> MembershipParentProfileStore::CreateAsync(
    ParentChildProfile draft, engine::CancellationToken token) {
  ParentChildProfile copy = CheckedDraft(draft);
  Opened opened = co_await OpenAndReadAsync(openStore_, token);
  auto stored = FindId(opened.list.profiles, copy.id);
  if (stored != opened.list.profiles.end()) {
    // The same create arriving twice (a retry after a lost reply) is no conflict.
    if (stored->SameDetails(copy)) co_return stored->Copy();
    Fail(MembershipCodes::kCloudConflict);
  }
  if (opened.list.profiles.size() >= ParentProfileCollection::kMaxProfiles)
    Fail(MembershipCodes::kProfilesLimitReached);
  opened.list.profiles.push_back(copy);
  co_await WriteAsync(std::move(opened), token);
  co_return copy;
}

engine::Task<void> MembershipParentProfileStore::UpdateAsync(ParentChildProfile draft,
                                                             engine::CancellationToken token) {
  ParentChildProfile copy = CheckedDraft(draft);
  Opened opened = co_await OpenAndReadAsync(openStore_, token);
  auto stored = FindId(opened.list.profiles, copy.id);
  if (stored == opened.list.profiles.end()) Fail(MembershipCodes::kProfileNotFound);
  *stored = std::move(copy);
  co_await WriteAsync(std::move(opened), token);
}

engine::Task<void> MembershipParentProfileStore::DeleteAsync(std::string id,
                                                             engine::CancellationToken token) {
  Opened opened = co_await OpenAndReadAsync(openStore_, token);
  auto& profiles = opened.list.profiles;
  if (FindId(profiles, id) == profiles.end()) Fail(MembershipCodes::kProfileNotFound);
  if (profiles.size() == 1) Fail(MembershipCodes::kProfileRequired);
  std::erase_if(profiles, [&](const ParentChildProfile& profile) { return profile.id == id; });
  co_await WriteAsync(std::move(opened), token);
}

engine::Task<void> MembershipParentProfileStore::ImportLegacyAsync(
    std::string app, std::vector<ParentChildProfile> seeds, engine::CancellationToken token) {
  ParentProfileCollection offered;
  offered.profiles = seeds;
  offered.importedApps = {app};
  ParentProfileCollection::Validate(offered);

  Opened opened = co_await OpenAndReadAsync(openStore_, token);
  if (Holds(opened.list.importedApps, app)) co_return;
  for (const auto& seed : seeds)
    if (FindId(opened.list.profiles, seed.id) == opened.list.profiles.end())
      opened.list.profiles.push_back(seed.Copy());
  opened.list.importedApps.push_back(app);
  co_await WriteAsync(std::move(opened), token);
}
