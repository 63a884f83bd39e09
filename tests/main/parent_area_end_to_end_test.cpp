#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gate/parent_auth.h"
#include "app/lobby/main_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/json/strict_reader.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/native_membership_plugin.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "main/pellmoor_membership_app.h"
#include "main/scene_registry.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership/profiles/membership_legacy_profile_adapter.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "parent_area/membership_parent_settings_view.h"
#include "parent_area/zov_parent_settings.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"
#include "support/fake_backend_setup.h"
#include "support/file_reading.h"
#include "support/pointer_script.h"
#include "support/recording_membership_plugin.h"
#include "support/step_until.h"

namespace {

using engine::uitk::Panel;

// The whole game on the headless backend with the membership layer started as at start, in
// front of the fake backend: the parent area opened from the lobby's settings button behind
// the game's own gate, the account card signed in on, the first child made on the form.
class ParentAreaEndToEndTest : public ::testing::Test {
 protected:
  ParentAreaEndToEndTest() {
    engine::NativeMembershipPlugin::Install(plugin);
    engine::HeadlessBackend::Install(test().runtime(), {1600, 900});
    test().runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test().runtime().LoadSceneNow("Boot");
    PellmoorMembershipApp::Initialize();
    EXPECT_TRUE(Until([] { return MembershipRuntime::Host()->Initialized(); }));
    CommonUsed::loadTimeAudio();
    test().runtime().LoadSceneNow("MainScene");
    test().Step(2);
  }

  testing_support::TestRuntime& test() { return setup.test(); }
  bool Until(const std::function<bool()>& done) { return testing_support::StepUntil(test(), done); }
  bool Frames(const std::function<bool()>& done, int most = 900) {
    for (int i = 0; i < most && !done(); ++i) test().Step();
    return done();
  }

  MembershipParentSettingsView& Area() {
    return *static_cast<MembershipParentSettingsView*>(
        ZovParentSettings::Instance()->area()->View());
  }
  MembershipAccountView* Card() {
    auto* host = OrvaneMembershipUiHost::Instance();
    return host && host->HasAccount() ? host->Account().View() : nullptr;
  }
  static void Press(Panel& panel, const std::string& name) {
    panel.Refresh();
    panel.Refresh();
    engine::uitk::Element* element = panel.root().Q(name);
    ASSERT_NE(element, nullptr) << name;
    auto box = element->worldBox();
    panel.PointerDown({box.x + box.width / 2, box.y + box.height / 2});
    panel.PointerUp({box.x + box.width / 2, box.y + box.height / 2});
  }
  static void PressReading(Panel& panel, const std::string& text) {
    panel.Refresh();
    panel.Refresh();
    for (auto* button : panel.root().QueryType<engine::uitk::Button>()) {
      if (button->text() != text) continue;
      auto box = button->worldBox();
      panel.PointerDown({box.x + box.width / 2, box.y + box.height / 2});
      panel.PointerUp({box.x + box.width / 2, box.y + box.height / 2});
      return;
    }
    ADD_FAILURE() << "no button reading " << text;
  }
  static void Fill(Panel& panel, const std::string& name, const std::string& text) {
    auto* field = panel.root().Q<engine::uitk::TextField>(name);
    ASSERT_NE(field, nullptr) << name;
    field->SetValue(text);
  }

  // The lobby's settings button, then the game's gate with its numbers tapped in order.
  void OpenSettingsThroughTheGate() {
    engine::GameObject* button = engine::GameObject::Find("Canvas/UI/SettingButton");
    ASSERT_NE(button, nullptr);
    pointer.Tap(ScreenOf(*button));
    PassGate();
    ASSERT_TRUE(Frames([this] { return ZovParentSettings::Instance()->area()->IsOpen(); }));
  }
  void PassGate() {
    ParentAuth& gate = *CentralControl::Instance()->parentAuth();
    ASSERT_TRUE(Frames([&] { return gate.panelIn && !gate.animationLock; }));
    for (int position : std::vector<int>(gate.security))
      pointer.Tap(ScreenOf(gate.buttonSettings[position]->gameObject()));
  }
  static engine::Vec2 ScreenOf(engine::GameObject& object) {
    engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>()->rootCanvas();
    return canvas->WorldToScreen(object.transform().position());
  }

  void SignInOnTheCard(const std::string& email) {
    Press(*Area().panel(), "parent-action-parent");
    test().Step();
    PressReading(*Area().panel(), "Sign in");
    ASSERT_TRUE(
        Frames([this] { return Card() != nullptr && OrvaneMembershipUiHost::IsShowing(); }));
    test().Step(2);
    Panel& card = *Card()->panel();
    Fill(card, "account-email", email);
    Fill(card, "account-password", "secret-1");
    Press(card, "account-submit");
  }

  std::string SavedPlayers() {
    return testing_support::ReadFile(test().dataFolder() / "Player" / "PlayerProfile.json");
  }

  testing_support::FakeBackendSetup setup;
  std::shared_ptr<testing_support::RecordingMembershipPlugin> plugin =
      std::make_shared<testing_support::RecordingMembershipPlugin>();
  testing_support::PointerScript pointer{setup.test()};
};

TEST_F(ParentAreaEndToEndTest, TheFirstChildMadeAfterSigningInBecomesTheGamesPlayer) {
  setup.backend().AddAccount("parent@example.com", "secret-1");
  OpenSettingsThroughTheGate();
  EXPECT_EQ(Area().Page(), ParentSettingsPage::Settings);
  EXPECT_TRUE(ZovParentSettings::Instance()->blocker()->activeSelf());
  SignInOnTheCard("parent@example.com");
  // The account is ready: the area asks for the first child once the (empty) list has loaded.
  ASSERT_TRUE(Until([this] {
    return Area().IsVisible() && Area().Page() == ParentSettingsPage::FirstProfile &&
           Area().form().shown();
  }));
  Panel& form = *Area().panel();
  Press(form, "parent-avatar-2");
  Fill(form, "parent-child-name", "Lina");
  Fill(form, "parent-child-age", "6");
  Press(form, "parent-save-profile");
  ASSERT_TRUE(Until([] { return GameUserManager::Player().playerName == "Lina"; }));
  ASSERT_TRUE(Until([] { return !ZovParentSettings::IsOpen(); }));
  EXPECT_EQ(GameUserManager::Player().playerAge, "6");
  EXPECT_EQ(GameUserManager::Player().playerIcon, "Avatar_02");
  EXPECT_NE(SavedPlayers().find("\"Lina\""), std::string::npos);
  EXPECT_EQ(CentralControl::Instance()->playerName->text(), "Lina");
  EXPECT_FALSE(ZovParentSettings::Instance()->blocker()->activeSelf());
}

TEST_F(ParentAreaEndToEndTest,
       OlderPlayersAreImportedOnceAndADeletedAccountBringsTheGuestsChildrenBack) {
  // A child who played before any parent account, with coins to show for it.
  GameUserManager::Player().playerName = "Oli";
  GameUserManager::Player().coinEarn = 7;
  GameUserManager::UpdateUserData();
  std::string guestId = *GameUserManager::Player().profileID;
  setup.backend().AddAccount("family@example.com", "secret-1");
  OpenSettingsThroughTheGate();
  SignInOnTheCard("family@example.com");
  // The list already holds Oli once imported, so no form is asked for.
  ASSERT_TRUE(
      Until([] { return !ZovParentSettings::IsOpen() && !OrvaneMembershipUiHost::IsShowing(); }));
  auto* area = ZovParentSettings::Instance()->area();
  ASSERT_TRUE(Until([&] { return area->CurrentProfiles().size() == 1; }));
  EXPECT_EQ(area->CurrentProfiles()[0].name, "Oli");
  EXPECT_EQ(MembershipLegacyProfileAdapter::GameId(area->CurrentProfiles()[0].id), guestId);

  // Opened again and reloaded: Oli stays one child.
  OpenSettingsThroughTheGate();
  Area().ActionRequested("profiles", "");
  Area().ActionRequested("reload-profiles", "");
  ASSERT_TRUE(Until([this] { return !Area().busy(); }));
  EXPECT_EQ(area->CurrentProfiles().size(), 1u);

  // The account goes; its children's players are saved away, and the guest's come back.
  Area().ActionRequested("parent", "");
  Area().ActionRequested("confirm-delete-parent", "");
  PassGate();
  // The gate slides away on frames of its own before the deletion runs.
  ASSERT_TRUE(Frames([] { return !MembershipRuntime::IsSignedIn(); }));
  ASSERT_TRUE(Frames([] {
    return engine::SceneManager::GetActiveScene().name() == "MainScene" &&
           GameUserManager::User() && GameUserManager::GetPlayerCount() >= 1;
  }));
  // The deleted account's players were saved to its own archive; the sign-out switch then brought
  // back the guest's archive. Oli went over to the first parent when the parent took the guest's
  // progress, and the guest's archive started fresh then: its one default child is back.
  ASSERT_TRUE(Frames([this] {
    return engine::json::ParseStrict(SavedPlayers())["zovCloudOwner"] == "";
  })) << SavedPlayers();
  ASSERT_EQ(GameUserManager::GetPlayerCount(), 1) << SavedPlayers();
  EXPECT_EQ(GameUserManager::Player().playerName, "YourName");
  EXPECT_NE(GameUserManager::Player().profileID, guestId);
}

}  // namespace
