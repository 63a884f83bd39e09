#pragma once

#include <string>

#include "services/input/i_control_parent.h"
#include "app/root/marketplace_enum.h"
#include "services/shell/game_shell.h"
#include "services/shell/scene_label_enum.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Text;
class Image;
class Button;
}  // namespace engine

class RewardControl;
class CentralBGMControl;
class ParentAuth;
class MobileNotifs;
class ScenePreparation;

// The app root: created in the splash scene, kept across every scene load, the one owner of the
// overlays (child badge, reward timer and panel, gift meter, parent gate, music, reminders).
class CentralControl : public engine::Component, public IControlParent, public GameShell {
 public:
  static constexpr int kChildProfileRequest = 2;

  // Scene settings.
  engine::Ref<engine::GameObject> playerUI;
  engine::Ref<engine::Image> playerAvatar;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> playerDiffLvl;
  engine::Ref<engine::Text> playerCoinsEarned;
  engine::Ref<engine::Text> debugText;
  bool isDevMode = false;

  SceneLabelEnum SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  float countdownTime = 7200.0f;
  bool scheduleNotif = true;
  int coinsInGame = 10;
  int coinsInTimer = 50;
  int coinCount = 0;
  int currentState = 0;
  engine::Ref<engine::GameObject> loadingScene;
  MarketplaceEnum marketplaceInfo = MarketplaceEnum::UNSUPPORTED;
  engine::Ref<engine::Animator> congratSceneanimator;

  // Process-wide values; a new runtime resets them.
  static CentralControl* Instance();
  static engine::Ref<engine::GameObject> playerProfile;
  static engine::Ref<engine::GameObject> timer;
  static engine::Ref<engine::GameObject> timerCongratsUI;
  static float timeRemaining;
  static bool animationLock;
  static int coinReward;

  RewardControl* Reward() const { return reward_.get(); }
  CentralBGMControl* CentralBGM() const { return centralBGM_.get(); }
  ParentAuth* parentAuth() const { return parentAuth_.get(); }
  MobileNotifs* MobileNotif() const { return mobileNotif_.get(); }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void UpdatePlayerProfile();
  void SetActivePlayer(bool isTrue);
  void EnablePlayer(bool isTrue) override;
  void EnablePlayerObject(bool isTrue);
  int GetPlayerCoins() const;
  MarketplaceEnum GetAndroidMarketplace() const { return marketplaceInfo; }
  void LoadPlayerProfile(int index);
  void updateActionParent() override;
  // The loading overlay between scenes; it arrives with the splash and loading screens.
  void InitLoading(bool start) override;
  // Reads the scene's art under the overlay a few pictures a frame, then loads it.
  void LoadSceneUnderOverlay(std::string_view scene) override;
  void SetSceneLabel(SceneLabelEnum label) override { SceneLabel = label; }
  SceneLabelEnum CurrentSceneLabel() const override { return SceneLabel; }
  bool GetReward() override;
  bool RewardHoldsScreen() const override;
  void PlayMainMusic() override;
  void PlaySceneMusic(std::shared_ptr<const engine::AudioClip> clip) override;
  void StopMusic() override;
  // Cancels the reminders and restores the reward countdown from when the app was last left.
  void TimerConfig();
  // Opens the coin panel with the gift meter's coins while it holds the screen, else the timer's.
  void CollectCoins();
  // The coin panel's confirm: pays, once per opening.
  void CollectCoinsContinue();
  // Starts counting the payment up on the badge.
  void CoinIncrement();
  bool IsDevMode() const { return isDevMode; }
  void DebugText(const std::string& debugTxt);

 private:
  void ShowName(std::string name);
  void ChooseLanguage();
  void LoadChildren();
  void FindOverlays();
  void DetectInstaller();
  void StartAnalytics();
  void ShowCountdown();
  void ShowRewardDue();
  void BindCanvasToMainCamera();
  void LeaveWithCountdownRunning();
  void StoreCountdownAndRemind();
  void CoinIncrementAnimation();
  void UpdatePlayerTotalCoin();

  engine::Ref<RewardControl> reward_;
  engine::Ref<CentralBGMControl> centralBGM_;
  engine::Ref<ParentAuth> parentAuth_;
  engine::Ref<MobileNotifs> mobileNotif_;
  engine::Ref<ScenePreparation> scenePreparation_;
};
