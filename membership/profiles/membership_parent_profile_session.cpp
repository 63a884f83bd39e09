#include "membership/profiles/membership_parent_profile_session.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/async/async_lock.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"

namespace {

using ProfileList = std::vector<ParentChildProfile>;

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

void ValidateAlone(const ParentChildProfile& profile) {
  ParentProfileCollection alone;
  alone.profiles.push_back(profile);
  ParentProfileCollection::Validate(alone);
}

ProfileList::const_iterator FindId(const ProfileList& profiles, const std::string& id) {
  return std::find_if(profiles.begin(), profiles.end(),
                      [&](const ParentChildProfile& profile) { return profile.id == id; });
}

}  // namespace

struct MembershipParentProfileSession::State {
  engine::AsyncLock serial;
  std::shared_ptr<IMembershipParentProfileStore> store;
  Account account;
  Revision revision;
  std::string owner;
  std::int64_t ownerRevision = 0;
  std::optional<ProfileList> loaded;
  std::optional<std::string> selected;
  std::optional<std::string> displayOwner;
  std::optional<ParentChildProfile> displaySelected;

  std::string AccountNow() const { return account().value_or(""); }

  bool Current() const {
    return loaded && !owner.empty() && owner == AccountNow() && ownerRevision == revision();
  }

  void RequireCurrent(const std::string& id, std::int64_t version) const {
    if (AccountNow() != id || revision() != version) Fail(MembershipCodes::kAccountChanged);
  }

  std::optional<ParentChildProfile> SelectedNow() const {
    if (!Current() || loaded->empty()) return std::nullopt;
    auto chosen = selected ? FindId(*loaded, *selected) : loaded->end();
    return chosen != loaded->end() ? chosen->Copy() : loaded->front().Copy();
  }

  void RememberSelection() {
    displayOwner = owner;
    displaySelected = SelectedNow();
  }
};

MembershipParentProfileSession::MembershipParentProfileSession(
    std::shared_ptr<IMembershipParentProfileStore> store, Account account, Revision revision)
    : state_(std::make_shared<State>()) {
  if (!store) throw std::invalid_argument("store");
  if (!account) throw std::invalid_argument("account");
  if (!revision) throw std::invalid_argument("revision");
  state_->store = std::move(store);
  state_->account = std::move(account);
  state_->revision = std::move(revision);
}

bool MembershipParentProfileSession::IsLoaded() const {
  return state_->Current();
}

std::vector<ParentChildProfile> MembershipParentProfileSession::Profiles() const {
  return state_->Current() ? *state_->loaded : std::vector<ParentChildProfile>{};
}

std::optional<ParentChildProfile> MembershipParentProfileSession::Selected() const {
  return state_->SelectedNow();
}

std::optional<ParentChildProfile> MembershipParentProfileSession::DisplaySelected() {
  std::string account = state_->AccountNow();
  if (!account.empty() && state_->displayOwner == account) return state_->displaySelected;
  state_->displayOwner.reset();
  state_->displaySelected.reset();
  return std::nullopt;
}

void MembershipParentProfileSession::Select(const std::string& id) {
  State& state = *state_;
  if (!state.Current()) Fail(MembershipCodes::kProfilesLoadRequired);
  if (FindId(*state.loaded, id) == state.loaded->end()) Fail(MembershipCodes::kProfileNotFound);
  state.selected = id;
  state.RememberSelection();
}

engine::Task<void> MembershipParentProfileSession::LoadAsync(engine::CancellationToken token) {
  StatePtr state = state_;
  auto held = co_await state->serial.LockAsync(token);
  co_await ReadAsync(state, false, token);
}

engine::Task<void> MembershipParentProfileSession::RefreshAsync(engine::CancellationToken token) {
  StatePtr state = state_;
  auto held = co_await state->serial.LockAsync(token);
  co_await ReadAsync(state, true, token);
}

engine::Task<void> MembershipParentProfileSession::ReadAsync(StatePtr state, bool retainCurrent,
                                                             engine::CancellationToken token) {
  const std::string id = state->AccountNow();
  const std::int64_t version = state->revision();
  if (state->displayOwner != id) {
    state->displayOwner.reset();
    state->displaySelected.reset();
  }
  if (id.empty()) Fail(MembershipCodes::kSignInRequired);
  if (!retainCurrent || !state->Current()) state->loaded.reset();

  ParentProfileCollection result = co_await state->store->LoadAsync(token);
  token.ThrowIfCancellationRequested();
  state->RequireCurrent(id, version);
  ParentProfileCollection::Validate(result);

  if (state->owner != id) state->selected.reset();
  state->owner = id;
  state->ownerRevision = version;
  state->loaded = std::move(result.profiles);
  if (!state->selected || FindId(*state->loaded, *state->selected) == state->loaded->end())
    state->selected =
        state->loaded->empty() ? std::nullopt : std::optional(state->loaded->front().id);
  state->RememberSelection();
}

engine::Task<ParentChildProfile> MembershipParentProfileSession::SaveAsync(
    ParentChildProfile draft, bool creating, engine::CancellationToken token) {
  StatePtr state = state_;
  auto held = co_await state->serial.LockAsync(token);
  co_return co_await SaveLockedAsync(state, std::move(draft), creating, token);
}

engine::Task<ParentChildProfile> MembershipParentProfileSession::SaveLockedAsync(
    StatePtr state, ParentChildProfile draft, bool creating, engine::CancellationToken token) {
  if (!state->Current()) Fail(MembershipCodes::kProfilesLoadRequired);
  const std::string id = state->owner;
  const std::int64_t version = state->ownerRevision;
  // Trimmed here as the store trims it, so a stored create compares equal and the local list
  // holds the name the cloud has.
  ParentChildProfile copy = draft.Copy();
  copy.name = MembershipTextMeasure::Trim(copy.name);
  ValidateAlone(copy);
  state->RequireCurrent(id, version);

  ParentChildProfile saved = copy;
  if (creating)
    saved = co_await state->store->CreateAsync(copy, token);
  else
    co_await state->store->UpdateAsync(copy, token);
  token.ThrowIfCancellationRequested();
  state->RequireCurrent(id, version);
  ValidateAlone(saved);
  if (!saved.SameDetails(copy)) Fail(MembershipCodes::kCloudWriteUnconfirmed);

  auto& loaded = *state->loaded;
  auto place = std::find_if(loaded.begin(), loaded.end(), [&](const ParentChildProfile& profile) {
    return profile.id == saved.id;
  });
  if (place != loaded.end())
    *place = saved.Copy();
  else
    loaded.push_back(saved.Copy());
  state->selected = saved.id;
  state->RememberSelection();
  co_return saved.Copy();
}

engine::Task<void> MembershipParentProfileSession::DeleteAsync(std::string id,
                                                               engine::CancellationToken token) {
  StatePtr state = state_;
  auto held = co_await state->serial.LockAsync(token);
  co_await DeleteLockedAsync(state, std::move(id), token);
}

engine::Task<void> MembershipParentProfileSession::DeleteLockedAsync(
    StatePtr state, std::string id, engine::CancellationToken token) {
  if (!state->Current()) Fail(MembershipCodes::kProfilesLoadRequired);
  if (FindId(*state->loaded, id) == state->loaded->end()) Fail(MembershipCodes::kProfileNotFound);
  if (state->loaded->size() < 2) Fail(MembershipCodes::kProfileRequired);
  const std::string who = state->owner;
  const std::int64_t version = state->ownerRevision;
  co_await state->store->DeleteAsync(id, token);
  token.ThrowIfCancellationRequested();
  state->RequireCurrent(who, version);

  std::erase_if(*state->loaded,
                [&](const ParentChildProfile& profile) { return profile.id == id; });
  if (state->selected == id) state->selected = state->loaded->front().id;
  state->displayOwner = state->owner;
  state->displaySelected = state->SelectedNow();
}
