#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/core/component.h"
#include "membership/cloudsave/zov_cloud_document.h"
#include "membership/cloudsave/zov_cloud_local_store.h"
#include "membership/cloudsave/zov_cloud_membership.h"
#include "membership/cloudsave/zov_cloud_sync_pass.h"
#include "services/player/game_user.h"

// The game's cloud-save driver, on a kept object made by the first load hook. The player store
// calls its hooks around the profile file; each frame in the lobby it moves the device's store
// to the signed-in parent when the parent changed, and syncs with the parent's cloud object when
// a pass is due. Every failure ends here as a status sentence: the game always keeps its device
// save. Times are the engine's real seconds since start-up. Main thread only.
class ZovCloudSave final : public engine::Component {
 public:
  using Value = ZovCloudDocument::Value;

  static constexpr char kObjectName[] = "ZovCloudSave";
  static constexpr double kPassIntervalSeconds = 30.0;
  static constexpr double kAfterSaveSeconds = 5.0;
  static constexpr double kAfterResumeSeconds = 2.0;

  // Makes the driver the player store's cloud-save hooks, asking membership what it needs.
  static void InstallHooks(ZovCloudMembership membership);

  // After the game read (or made) its profile file; mirror is the file's JSON object, or none.
  // Opens the device's store once per run and hands its players to the game.
  static void Loaded(const std::optional<Value>& mirror);
  // Before each write of the profile file: the store records the current players.
  static void Saved();
  // The profile text for user, with the store's owner and generation after the user's keys.
  static std::string LocalJson(const GameUser& user);
  // The store holds exactly the game's current players, so a failed profile write loses nothing.
  static bool HasDurableCurrentSnapshot();
  static bool IsPristine(const ZovCloudDocument& document);
  // The latest status sentence; nothing on screen shows it.
  static const std::string& Status();
  static ZovCloudSave* Instance();

  // Starts one pass unless one is running; nobody waits for it.
  void Synchronize();

  bool Busy() const { return busy_; }
  bool Disabled() const { return disabled_; }
  double NextSync() const { return nextSync_; }
  const ZovCloudLocalStore* Local() const { return local_.get(); }

  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  static ZovCloudSave& Ensure();
  void OpenStore(const std::optional<Value>& mirror);
  void Record();
  bool OwnerMustChange(const std::string& owner, std::int64_t revision) const;
  void ChangeOwner(const std::string& owner);
  engine::Task<void> RunPassAsync();
  void Report(const ZovCloudSyncPass::Result& result);

  std::shared_ptr<ZovCloudLocalStore> local_;
  bool busy_ = false;
  bool disabled_ = false;
  // 0 at creation: the first pass is due at once.
  double nextSync_ = 0.0;
};
