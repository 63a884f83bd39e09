/*
 * Connects the player store's load and save hooks to the device's cloud store and to timed sync
 * passes. The first load with a user present creates the driver, opens the store and gives its
 * players to the game; each later save records the current players and brings the next pass
 * closer. Update first settles which owner the store belongs to, then starts a pass when one is
 * due, and busy_ keeps both from happening while a pass runs. An exception while opening,
 * recording or switching sets disabled_, which lasts as long as the driver; a failed pass only
 * changes the status.
 */
#include "membership/cloudsave/zov_cloud_save.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/async/fire_and_forget.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/core/scene.h"
#include "engine/platform/data_folder.h"
#include "membership/cloudsave/zov_cloud_players.h"
#include "membership/cloudsave/zov_safe_lobby.h"
#include "services/player/cloud_save_hooks.h"
#include "services/player/game_user_manager.h"
#include "services/player/profile_json.h"

namespace {

using Value = ZovCloudSave::Value;

constexpr char kSavedOnDevice[] = "Progress is saved on this device.";
constexpr char kLoadFailed[] =
    "Cloud save needs attention. Your existing device save is preserved.";
constexpr char kRecordFailed[] = "Progress is saved on this device. Cloud saving is paused.";
constexpr char kSwitchFailed[] =
    "Your device saves are preserved. Cloud account switching needs attention.";
constexpr char kBackedUp[] = "Progress is backed up.";
constexpr char kTooLarge[] = "Progress is saved on this device. Cloud backup needs an update.";
constexpr char kCancelled[] = "Progress is saved on this device. We'll retry cloud backup.";
constexpr char kPassFailed[] =
    "Progress is saved on this device. Cloud backup will retry when available.";

// Shared by the static hooks. membership is filled by InstallHooks, before a driver exists;
// instance stays empty until the first load that finds a user.
struct State {
  engine::Ref<ZovCloudSave> instance;
  std::string status;
  ZovCloudMembership membership;
};

State& Current() {
  static engine::ProcessLocal<State> state;
  return *state;
}

double Now() {
  return engine::Clocks::Current().RealSeconds();
}

void SetStatus(const char* status) {
  Current().status = status;
}

// An empty isConfigured counts as not configured, so Update stops before it calls the other
// membership functions.
bool MembershipConfigured() {
  const ZovCloudMembership& membership = Current().membership;
  return membership.isConfigured && membership.isConfigured();
}

// The owner and generation the profile file carried when it was written, when it carries them.
struct MirrorKeys {
  std::optional<std::string> owner;
  std::optional<std::int64_t> generation;
};

// A key of the wrong type is left out, not refused: a generation of 7 is kept, but 7.0 or "7" is
// dropped, and the file then does not count as the newest copy.
MirrorKeys MirrorKeysOf(const std::optional<Value>& mirror) {
  MirrorKeys keys;
  if (!mirror || !mirror->is_object()) return keys;
  auto owner = mirror->find("zovCloudOwner");
  if (owner != mirror->end() && owner->is_string()) keys.owner = owner->get<std::string>();
  auto generation = mirror->find("zovCloudGeneration");
  // An unsigned value beyond the signed range matches no generation the store can have.
  if (generation != mirror->end() && generation->is_number_integer() &&
      !(generation->is_number_unsigned() &&
        generation->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
    keys.generation = generation->get<std::int64_t>();
  }
  return keys;
}

// Holds no state of its own, so it can be installed before the driver exists; the static functions
// it calls cope with a missing driver.
class DriverHooks final : public CloudSaveHooks {
 public:
  void Loaded(const std::optional<nlohmann::ordered_json>& mirror) override {
    ZovCloudSave::Loaded(mirror);
  }
  void Saved() override { ZovCloudSave::Saved(); }
  std::string LocalJson(const GameUser& user) override { return ZovCloudSave::LocalJson(user); }
  bool HasDurableCurrentSnapshot() override { return ZovCloudSave::HasDurableCurrentSnapshot(); }
};

}  // namespace

void ZovCloudSave::InstallHooks(ZovCloudMembership membership) {
  Current().membership = std::move(membership);
  CloudSaveHooks::Install(std::make_unique<DriverHooks>());
}

ZovCloudSave* ZovCloudSave::Instance() {
  return Current().instance.get();
}

const std::string& ZovCloudSave::Status() {
  return Current().status;
}

ZovCloudSave& ZovCloudSave::Ensure() {
  if (ZovCloudSave* driver = Instance()) return *driver;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  // ChangeOwner loads the lobby scene; without this the driver and its open store would go with
  // the old scene.
  engine::GameObject::DontDestroyOnLoad(object);
  Current().instance = object->AddComponent<ZovCloudSave>();
  return *Instance();
}

void ZovCloudSave::Loaded(const std::optional<Value>& mirror) {
  if (GameUserManager::User() == nullptr) return;
  ZovCloudSave& driver = Ensure();
  // A later load neither opens a second store over the same folder nor tries again after a
  // failure.
  if (driver.local_ || driver.disabled_) return;
  driver.OpenStore(mirror);
}

// Example: the store is the guest's at generation 7. A file carrying an empty owner and 7 has its
// children recorded, as generation 8 if they differ; a file carrying 6 is passed over and the game
// gets the store's players.
void ZovCloudSave::OpenStore(const std::optional<Value>& mirror) {
  try {
    auto store = std::make_shared<ZovCloudLocalStore>(
        engine::DataFolder::Path() / "OrvaneCloud" / "horlune", ZovCloudPlayers::Current());
    // A missing key equals no real owner or generation, so a file without both keys skips the
    // renaming and the reconciling.
    const MirrorKeys keys = MirrorKeysOf(mirror);
    // The file is the newest copy only when it carries the store's owner and generation; only
    // then are its children recorded, and only then may one carry a deleted id.
    if (keys.owner == store->Owner() && keys.generation == store->Generation()) {
      ZovCloudPlayers::RenameDeletedIds(store->Document());
    }
    store->ReconcileMirror(keys.owner, keys.generation, ZovCloudPlayers::Current());
    // Before the players go back to the game, so that the rewritten file carries the keys.
    local_ = std::move(store);
    GameUserManager::ApplyCloudPlayers(local_->Document().Players());
    SetStatus(kSavedOnDevice);
  } catch (const std::exception&) {
    disabled_ = true;
    SetStatus(kLoadFailed);
  }
}

void ZovCloudSave::Saved() {
  ZovCloudSave* driver = Instance();
  if (driver == nullptr || driver->disabled_ || !driver->local_) return;
  driver->Record();
}

void ZovCloudSave::Record() {
  try {
    ZovCloudPlayers::Record(*local_);
    // A save can only bring the pass forward: at time 100 a pass due at 125 moves to 105, while
    // one due at 102 stays. It also ends the endless wait set after a TooLarge result.
    nextSync_ = std::min(nextSync_, Now() + kAfterSaveSeconds);
  } catch (const std::exception&) {
    // local_ stays set, so LocalJson goes on writing the store's last good owner and generation. A
    // profile file written later can then still match the store at the next start and have its
    // players recorded.
    disabled_ = true;
    SetStatus(kRecordFailed);
  }
}

std::string ZovCloudSave::LocalJson(const GameUser& user) {
  Value json = ProfileJson::ToJson(user);
  const ZovCloudSave* driver = Instance();
  // Without a store no keys are written, so the next load will not take this file for newer than
  // the store.
  if (driver != nullptr && driver->local_) {
    json["zovCloudOwner"] = driver->local_->Owner();
    json["zovCloudGeneration"] = driver->local_->Generation();
  }
  return ProfileJson::Write(json);
}

bool ZovCloudSave::HasDurableCurrentSnapshot() {
  // disabled_ plays no part: a driver that stopped recording still answers true while the players
  // equal the stored ones. No driver or no store means false.
  const ZovCloudSave* driver = Instance();
  return driver != nullptr && driver->local_ &&
         ZovCloudDocument::Canonical(driver->local_->Document().Players()) ==
             ZovCloudDocument::Canonical(ZovCloudPlayers::Current());
}

bool ZovCloudSave::IsPristine(const ZovCloudDocument& document) {
  return ZovCloudPlayers::IsPristine(document);
}

void ZovCloudSave::Update() {
  // busy_ also holds back an owner change, because a running pass works on the same store.
  if (disabled_ || busy_ || !local_ || !MembershipConfigured() || !ZovSafeLobby()) return;
  const ZovCloudMembership& membership = Current().membership;
  // Signed out becomes the empty string, which is the store's name for the guest, so the two can
  // be compared directly.
  const std::string owner = membership.parentAccountId().value_or("");
  if (OwnerMustChange(owner, membership.sessionRevision())) ChangeOwner(owner);
  // ChangeOwner may just have disabled the driver, so this is tested again. The guest is never
  // synced.
  if (disabled_ || owner.empty() || local_->Owner() != owner) return;
  if (Now() >= nextSync_) {
    // Set before the pass starts, so the interval counts from its start. A pass begun at 100 that
    // ends at 140 is followed by another in the next Update that gets this far, as 130 has gone
    // by.
    nextSync_ = Now() + kPassIntervalSeconds;
    Synchronize();
  }
}

// While the saved session is still being restored (revision 0), a signed-out runtime says
// nothing about who owns the store yet.
bool ZovCloudSave::OwnerMustChange(const std::string& owner, std::int64_t revision) const {
  if (!owner.empty()) return local_->Owner() != owner;
  // With a parent's store and nobody signed in, revision 0 keeps the parent and revision 1 moves
  // to the guest. A store that is already the guest's stays.
  return revision >= 1 && !local_->Owner().empty();
}

void ZovCloudSave::ChangeOwner(const std::string& owner) {
  try {
    // The outgoing owner keeps the latest progress.
    ZovCloudPlayers::Record(*local_);
    // The fresh child is used only when the incoming owner has no archive. If that owner takes
    // over the guest's progress, the fresh child becomes the guest's new start instead.
    local_->Activate(owner.empty() ? std::nullopt : std::optional<std::string>(owner),
                     ZovCloudPlayers::Fresh());
    // Reached only after the switch is saved; if recording or activating throws, the game keeps
    // the outgoing owner's players.
    GameUserManager::ApplyCloudPlayers(local_->Document().Players());
    engine::SceneManager::LoadScene(kLobbySceneName);
    nextSync_ = Now() + kAfterResumeSeconds;
  } catch (const std::exception&) {
    disabled_ = true;
    SetStatus(kSwitchFailed);
  }
}

void ZovCloudSave::Synchronize() {
  if (busy_ || !local_) return;
  // Set before the task starts: a pass that finished at once would otherwise clear the flag first
  // and leave it true for good, blocking every later pass.
  busy_ = true;
  engine::FireAndForget(RunPassAsync(), "Cloud sync pass");
}

engine::Task<void> ZovCloudSave::RunPassAsync() {
  // The driver can be destroyed while the pass is awaited. After the await no member may be
  // touched until this token is checked.
  const std::weak_ptr<void> life = LifeToken();
  // Starts as Failed so that a swallowed exception is still reported as a failed pass.
  ZovCloudSyncPass::Result result{ZovCloudSyncPass::Outcome::Failed, {}};
  try {
    result = co_await ZovCloudSyncPass::RunAsync(Current().membership, local_);
  } catch (...) {
    // The pass reports every failure itself; anything else counts as a failed pass.
  }
  if (life.expired()) co_return;
  // Cleared for every outcome, swallowed exceptions included, or Update would never run again.
  busy_ = false;
  Report(result);
}

void ZovCloudSave::Report(const ZovCloudSyncPass::Result& result) {
  switch (result.outcome) {
    case ZovCloudSyncPass::Outcome::BackedUp:
      SetStatus(kBackedUp);
      break;
    // Leaves the last status sentence and the due time as they are.
    case ZovCloudSyncPass::Outcome::EndedQuietly:
      break;
    case ZovCloudSyncPass::Outcome::TooLarge:
      engine::Log::Warning("[Membership] " + engine::LogSafe(result.refusal));
      // No timed pass until a save, a resume or an owner change sets a due time again.
      nextSync_ = std::numeric_limits<double>::max();
      SetStatus(kTooLarge);
      break;
    // Like Failed, this leaves nextSync_ alone, so the time Update set, or an earlier one from a
    // save, brings the retry.
    case ZovCloudSyncPass::Outcome::Cancelled:
      SetStatus(kCancelled);
      break;
    case ZovCloudSyncPass::Outcome::Failed:
      SetStatus(kPassFailed);
      break;
  }
}

void ZovCloudSave::OnApplicationPause(bool paused) {
  if (!paused) {
    // Replaces the due time instead of taking the earlier one: at time 100 an overdue pass waits
    // until 102, and a pass put off without end becomes due again.
    nextSync_ = Now() + kAfterResumeSeconds;
    return;
  }
  // A paused app may never resume, so the progress is written now; before a user is loaded there
  // is nothing to write.
  if (GameUserManager::User() == nullptr) return;
  try {
    GameUserManager::UpdateUserData();
  } catch (const std::exception&) {
    // The game goes on; the next save tries again.
  }
}
