#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "membership/accounts/membership_parent_session.h"
#include "membership/cloudsave/zov_cloud_save.h"
#include "services/player/player_profile.h"
#include "services/shell/game_shell.h"
#include "support/fake_backend_servers.h"
#include "support/recording_membership_plugin.h"
#include "support/test_runtime.h"

namespace membership_tests {

// The shell as the driver sees it: only the screen label matters.
class ShellStandIn final : public engine::Component, public GameShell {
 public:
  SceneLabelEnum label = SceneLabelEnum::MAIN_LOBBY;

  void SetSceneLabel(SceneLabelEnum value) override { label = value; }
  SceneLabelEnum CurrentSceneLabel() const override { return label; }
  void InitLoading(bool) override {}
  void EnablePlayer(bool) override {}
  bool GetReward() override { return false; }
  bool RewardHoldsScreen() const override { return false; }
  void PlayMainMusic() override {}
  void PlaySceneMusic(std::shared_ptr<const engine::AudioClip>) override {}
  void StopMusic() override {}
};

// One start of the game on one device: a runtime of its own over the device's data folder,
// the shared fake backend, a native store that holds the parent's saved session (or none), the
// membership runtime configured, the profile file loaded (beforeLoad runs just before) and the
// lobby shown. Only one start runs at a time; the next device's start resets the process
// between them.
class CloudDevice {
 public:
  CloudDevice(const testing_support::FakeBackendServers& servers,
              const std::filesystem::path& dataFolder,
              const std::optional<MembershipParentSession>& savedSession,
              const std::function<void()>& beforeLoad = {})
      : CloudDevice(servers.Address(), dataFolder, savedSession, beforeLoad) {}
  CloudDevice(const testing_support::FakeBackendAddress& servers,
              const std::filesystem::path& dataFolder,
              const std::optional<MembershipParentSession>& savedSession,
              const std::function<void()>& beforeLoad = {});

  ZovCloudSave& driver() const;
  PlayerProfile& child() const;
  std::string ProfileText() const;

  // Runs one frame without moving the clock.
  void Frame();
  // Moves the clock to the driver's due time (when it is at most `most` seconds away) and runs
  // frames until the pass that starts there has ended. False when no pass started.
  bool PassWhenDue(double most = 60.0);
  // Runs frames until the running pass has ended.
  void FinishPass();
  void SignIn(const MembershipParentSession& session);
  void SignOut();
  // The child leaves the lobby for a game, or comes back.
  void OpenGame();
  void OpenLobby();
  int LobbyLoads() const { return lobbyLoads_; }

  testing_support::TestRuntime test;
  std::shared_ptr<testing_support::RecordingMembershipPlugin> plugin =
      std::make_shared<testing_support::RecordingMembershipPlugin>();
  ShellStandIn* shell = nullptr;

 private:
  int lobbyLoads_ = 0;
  engine::Connection lobbyLoaded_;
};

}  // namespace membership_tests
