#include "cloud_device.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/native_membership_plugin.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "services/player/game_user_manager.h"
#include "support/file_reading.h"
#include "support/step_until.h"
#include "transport_outcome.h"

namespace membership_tests {

CloudDevice::CloudDevice(const testing_support::FakeBackendAddress& servers,
                         const std::filesystem::path& dataFolder,
                         const std::optional<MembershipParentSession>& savedSession,
                         const std::function<void()>& beforeLoad)
    : test(1234, dataFolder) {
  servers.Connect();
  if (savedSession) {
    plugin->saved = testing_support::RecordingMembershipPlugin::Saved{savedSession->AccountId(),
                                                                      savedSession->Ticket()};
  }
  engine::NativeMembershipPlugin::Install(plugin);
  engine::SceneManager::Register("MainScene", [] {});
  engine::SceneManager::Register("Game", [] {});
  lobbyLoaded_ = engine::SceneManager::sceneLoaded().ConnectScoped([this](engine::Scene& scene) {
    if (scene.name() == "MainScene") ++lobbyLoads_;
  });
  engine::GameObject* shellObject = engine::GameObject::Create("Shell");
  engine::GameObject::DontDestroyOnLoad(shellObject);
  shell = shellObject->AddComponent<ShellStandIn>();
  GameShell::Register(*shell, *shell);

  MembershipRuntime::Configure("horlune", "com.horlune.clocks");
  EXPECT_TRUE(MembershipRuntime::IsConfigured());
  EXPECT_EQ(Finish(test, MembershipRuntime::Host()->EnsureInitializedAsync()).code, "ok");
  if (beforeLoad) beforeLoad();
  GameUserManager::LoadUserProgressData();
  test.runtime().LoadSceneNow("MainScene");
  lobbyLoads_ = 0;
}

ZovCloudSave& CloudDevice::driver() const {
  return *ZovCloudSave::Instance();
}

PlayerProfile& CloudDevice::child() const {
  return GameUserManager::Player();
}

std::string CloudDevice::ProfileText() const {
  return testing_support::ReadFile(test.dataFolder() / "Player" / "PlayerProfile.json");
}

void CloudDevice::Frame() {
  test.Step(1, 0.0f);
}

bool CloudDevice::PassWhenDue(double most) {
  FinishPass();
  const double wait = driver().NextSync() - test.clock().RealSeconds();
  if (wait > most) return false;
  if (wait > 0) test.clock().Advance(wait);
  Frame();
  if (!driver().Busy()) return false;
  FinishPass();
  return true;
}

void CloudDevice::FinishPass() {
  EXPECT_TRUE(testing_support::StepUntil(test, [this] { return !driver().Busy(); }));
}

void CloudDevice::SignIn(const MembershipParentSession& session) {
  EXPECT_EQ(Finish(test, MembershipRuntime::SetParentSessionAsync(session, {})).code, "ok");
}

void CloudDevice::SignOut() {
  EXPECT_EQ(Finish(test, MembershipRuntime::SignOutAsync({})).code, "ok");
}

void CloudDevice::OpenGame() {
  shell->label = SceneLabelEnum::GAME;
  test.runtime().LoadSceneNow("Game");
}

void CloudDevice::OpenLobby() {
  shell->label = SceneLabelEnum::MAIN_LOBBY;
  test.runtime().LoadSceneNow("MainScene");
}

}  // namespace membership_tests
