#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/json/strict_reader.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/native_membership_plugin.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "games/take_the_quiz/take_the_quiz_scene.h"
#include "games/take_the_quiz/time_quiz_clock.h"
#include "games/take_the_quiz/time_quiz_control.h"
#include "main/scene_registry.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/cloudsave/zov_cloud_save.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"
#include "support/fake_backend_servers.h"
#include "support/file_reading.h"
#include "support/pointer_script.h"
#include "support/recording_membership_plugin.h"
#include "support/step_until.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using Json = nlohmann::ordered_json;

constexpr char kBackedUp[] = "Progress is backed up.";

// One start of the whole game on one device, signed in as the family's parent from the saved
// session: the app root, the real lobby and the real games, the fake backend for the cloud.
class DeviceGame {
 public:
  DeviceGame(const testing_support::FakeBackendServers& servers,
             const std::filesystem::path& dataFolder, const MembershipParentSession& parent)
      : test(1234, dataFolder), pointer(test) {
    servers.Connect();
    engine::HeadlessBackend::Install(test.runtime(), {1920, 1080});
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    plugin->saved =
        testing_support::RecordingMembershipPlugin::Saved{parent.AccountId(), parent.Ticket()};
    engine::NativeMembershipPlugin::Install(plugin);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    MembershipRuntime::Configure("horlune", "com.horlune.clocks");
    auto restored = MembershipRuntime::Host()->EnsureInitializedAsync();
    EXPECT_TRUE(testing_support::StepUntil(test, [&] { return restored.IsCompleted(); }));
    test.runtime().LoadSceneNow("Boot");
    CommonUsed::loadTimeAudio();
    OpenLobby();
  }

  ZovCloudSave& driver() const { return *ZovCloudSave::Instance(); }
  Json SavedChild() const {
    return engine::json::ParseStrict(testing_support::ReadFile(
        test.dataFolder() / "Player" / "PlayerProfile.json"))["players"][0];
  }

  void OpenLobby() {
    test.runtime().LoadSceneNow("MainScene");
    test.Step();
  }
  // Moves the clock to the driver's due time and runs frames, without moving the clock, until
  // the pass that starts there has ended.
  bool PassWhenDue() {
    EXPECT_TRUE(testing_support::StepUntil(test, [this] { return !driver().Busy(); }));
    const double wait = driver().NextSync() - test.clock().RealSeconds();
    if (wait > 60.0) return false;
    if (wait > 0) test.clock().Advance(wait);
    test.Step(1, 0.0f);
    if (!driver().Busy()) return false;
    return testing_support::StepUntil(test, [this] { return !driver().Busy(); });
  }

  // The child plays the quiz with a nearly full gift meter: three right answers bring the
  // gift, and the child collects its coins and goes home.
  void EarnCoinsInTheQuiz() {
    GameUserManager::Player().giftProgress = 4;
    CentralControl::Instance()->Reward()->currentAnim = 4;
    CentralControl::Instance()->EnablePlayer(false);
    test.runtime().LoadSceneNow(kTakeTheQuizSceneName);
    test.Step();
    auto* quiz = GameObject::Find("Canvas")->GetComponent<TimeQuizControl>();
    for (int answer = 0; answer < 3; ++answer) {
      ASSERT_TRUE(StepWhile([&] { return quiz->lockCheck; }, 30.0f));
      TapRightClock(*quiz);
      test.StepSeconds(2.7f);
    }
    ASSERT_TRUE(StepWhile([] { return !CentralControl::timerCongratsUI->activeSelf(); }, 20.0f));
    Tap(*CentralControl::timerCongratsUI->FindChild("ConfirmButton"));
    ASSERT_TRUE(StepWhile([] { return CentralControl::timerCongratsUI->activeSelf(); }, 5.0f));
    test.StepSeconds(3.0f);
    Tap(*GameObject::Find("Canvas/HomeButton"));
    ASSERT_TRUE(StepWhile([] { return engine::SceneManager::GetActiveScene().name() != "MainScene"; },
                          5.0f));
    test.Step();
  }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  std::shared_ptr<testing_support::RecordingMembershipPlugin> plugin =
      std::make_shared<testing_support::RecordingMembershipPlugin>();

 private:
  template <class Predicate>
  bool StepWhile(Predicate busy, float seconds) {
    for (float waited = 0.0f; waited < seconds && busy(); waited += 1.0f / 60.0f) test.Step();
    return !busy();
  }
  void TapRightClock(const TimeQuizControl& quiz) {
    for (const auto& clock : quiz.clocks) {
      if (clock->gameObject().activeSelf() && clock->hour == quiz.ansHour &&
          clock->min == quiz.ansMin) {
        pointer.Tap(engine::Camera::main()->WorldToScreenPoint(clock->transform().position()).xy());
        return;
      }
    }
    ADD_FAILURE() << "no clock shows the answer";
  }
  void Tap(const GameObject& object) {
    engine::Vec3 corners[4];
    object.transform().GetWorldCorners(corners);
    const engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    pointer.Tap(object.GetComponentInParent<engine::Canvas>()->rootCanvas()->WorldToScreen(middle));
  }
};

class CloudSaveTwoDevicesTest : public ::testing::Test {
 protected:
  CloudSaveTwoDevicesTest() {
    const std::string player = servers_.backend().AddAccount("parent@example.com", "secret-1");
    parent_.emplace(PlayFabMembershipAccounts::AccountIdFor(player),
                    servers_.backend().IssueTicket(player));
  }
  ~CloudSaveTwoDevicesTest() override { device_.reset(); }

  DeviceGame& Start(const testing_support::TempFolder& folder) {
    device_.reset();
    return device_.emplace(servers_, folder.path(), *parent_);
  }

  testing_support::FakeBackendServers servers_;
  testing_support::TempFolder a_;
  testing_support::TempFolder b_;
  std::optional<MembershipParentSession> parent_;
  std::optional<DeviceGame> device_;
};

TEST_F(CloudSaveTwoDevicesTest, CoinsEarnedInAGameOnOneDeviceReachTheOtherAtItsNextPassInTheLobby) {
  // A, the family's first device, backs its child up.
  ASSERT_TRUE(Start(a_).PassWhenDue());
  ASSERT_EQ(ZovCloudSave::Status(), kBackedUp);
  const Json child = device_->SavedChild();

  // B, a new device, takes the family's child.
  ASSERT_TRUE(Start(b_).PassWhenDue());
  ASSERT_EQ(ZovCloudSave::Status(), kBackedUp);
  ASSERT_EQ(device_->SavedChild()["profileID"], child["profileID"]);
  const int coins = device_->SavedChild()["coinEarn"].get<int>();

  // On A the child earns coins in the quiz; back in the lobby, a pass backs them up.
  ASSERT_TRUE(Start(a_).PassWhenDue());
  device_->EarnCoinsInTheQuiz();
  ASSERT_EQ(GameUserManager::Player().coinEarn, coins + 10);
  ASSERT_TRUE(device_->PassWhenDue());
  ASSERT_EQ(ZovCloudSave::Status(), kBackedUp);

  // B has them in its profile file after its next pass in the lobby.
  DeviceGame& b = Start(b_);
  EXPECT_EQ(b.SavedChild()["coinEarn"], coins) << "not before the pass";
  ASSERT_TRUE(b.PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_EQ(b.SavedChild()["profileID"], child["profileID"]);
  EXPECT_EQ(b.SavedChild()["coinEarn"], coins + 10);
}

}  // namespace
