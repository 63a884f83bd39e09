#include "app/root/central_control.h"

#include <utility>

#include "app/anim/general_animation_scripts.h"
#include "app/gate/parent_auth.h"
#include "app/loading/loading_animation.h"
#include "app/loading/loading_scene.h"
#include "app/loading/scene_preparation.h"
#include "app/music/central_bgm_control.h"
#include "app/reward/mobile_notifs.h"
#include "app/reward/reward_control.h"
#include "app/root/parent_area_hooks.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/platform/app_info.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_pack_loader.h"
#include "services/language/language_setting.h"
#include "services/language/name_label.h"
#include "services/player/clock_level.h"
#include "services/player/game_user_manager.h"
#include "services/shell/scene_art.h"

namespace {

engine::Ref<CentralControl> instance;

const bool kResetRegistered = (engine::ProcessState::AddResetHook([] {
                                 instance = nullptr;
                                 CentralControl::playerProfile = nullptr;
                                 CentralControl::timer = nullptr;
                                 CentralControl::timerCongratsUI = nullptr;
                                 CentralControl::timeRemaining = 0.0f;
                                 CentralControl::animationLock = false;
                                 CentralControl::coinReward = 0;
                               }),
                               true);

constexpr const char* kLanguageKey = "Language";

}  // namespace

engine::Ref<engine::GameObject> CentralControl::playerProfile;
engine::Ref<engine::GameObject> CentralControl::timer;
engine::Ref<engine::GameObject> CentralControl::timerCongratsUI;
float CentralControl::timeRemaining = 0.0f;
bool CentralControl::animationLock = false;
int CentralControl::coinReward = 0;

CentralControl* CentralControl::Instance() {
  return instance.get();
}

void CentralControl::Awake() {
  if (instance) {
    // The first root lives on; a copy in a later scene removes itself untouched.
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  GameShell::Register(*this, *this);
  ChooseLanguage();
  LanguageSetting::initJsonTranslationFile();
  FindOverlays();
  LoadChildren();
  if (timerCongratsUI) timerCongratsUI->SetActive(false);
  if (timer) {
    if (auto* button = timer->GetComponent<engine::Button>()) button->SetInteractable(false);
  }
  DetectInstaller();
  TimerConfig();
  StartAnalytics();
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void CentralControl::ChooseLanguage() {
  if (!engine::Prefs::HasKey(kLanguageKey)) {
    engine::Prefs::SetInt(kLanguageKey,
                          LanguageCatalog::BundledIndexFor(engine::AppInfo::DeviceLanguage()));
  }
  const LanguageOption& row = LanguageCatalog::Current();
  if (!row.Bundled && !LanguagePackLoader::TryLoadCached(row.AudioCode)) {
    engine::Prefs::SetInt(kLanguageKey, 0);
  }
}

void CentralControl::FindOverlays() {
  engine::Transform& root = transform();
  if (root.childCount() > 0 && root.GetChild(0)->childCount() > 0) {
    timer = &root.GetChild(0)->GetChild(0)->gameObject();
  }
  auto child = [&](const char* name) -> engine::GameObject* {
    engine::Transform* found = root.Find(name);
    if (!found) engine::Log::Warning(std::string("CentralControl has no child \"") + name + "\"");
    return found ? &found->gameObject() : nullptr;
  };
  if (auto* o = child("RewardControl")) reward_ = o->GetComponent<RewardControl>();
  if (auto* o = child("CentralBGM")) centralBGM_ = o->GetComponent<CentralBGMControl>();
  if (auto* o = child("Player")) playerProfile = o;
  if (auto* o = child("TimeRewardCongratsUI")) {
    timerCongratsUI = o;
    congratSceneanimator = o->GetComponent<engine::Animator>();
  }
  if (auto* o = child("AuthParent")) parentAuth_ = o->GetComponent<ParentAuth>();
  if (auto* o = child("MobileNotification")) mobileNotif_ = o->GetComponent<MobileNotifs>();
}

void CentralControl::LoadChildren() {
  // A save that fails at start leaves the children loaded in memory; the next save tries again,
  // and the root must still come up, or every later scene would lose its overlays.
  try {
    GameUserManager::LoadUserProgressData();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Saving the child profiles at start failed: ") + e.what());
  }
}

void CentralControl::DetectInstaller() {
  std::string installer = engine::AppInfo::InstallerPackage();
  if (installer.empty()) {
    engine::Log::Info("No installer found.Ignoring...");
  } else if (installer == "com.android.vending") {
    marketplaceInfo = MarketplaceEnum::GOOGLE;
  } else if (installer == "com.amazon.venezia") {
    marketplaceInfo = MarketplaceEnum::AMAZON;
  } else {
    engine::Log::Info("Unsupported marketplace");
  }
}

void CentralControl::StartAnalytics() {
  // Whatever the check says, the game goes on; the logger is fetched once it has answered.
  engine::Platform::Analytics().CheckDependencies(
      [](engine::AnalyticsDependencies) { engine::Platform::Analytics(); });
}

void CentralControl::ShowName(std::string name) {
  if (!playerName) return;
  if (auto* label = playerName->gameObject().GetComponent<NameLabel>())
    label->SetName(std::move(name));
}

void CentralControl::UpdatePlayerProfile() {
  GameUser* user = GameUserManager::User();
  if (!user || !user->players) return;
  const std::string storedId = GameUserManager::GetProfileID();
  auto& players = *user->players;
  for (size_t index = 0; index < players.size(); ++index) {
    PlayerProfile& player = players[index];
    if (player.profileID != storedId) continue;
    ShowName(player.playerName.value_or(""));
    if (playerDiffLvl) {
      playerDiffLvl->SetText(LanguageSetting::getTranslate("main_player_level") +
                             LanguageSetting::LabelSeparator() +
                             LanguageSetting::LevelLabel(PlayedClockLevel(player.clockLevel) + 1));
    }
    if (playerCoinsEarned) playerCoinsEarned->SetText(std::to_string(player.coinEarn));
    // A child without an avatar must not wear the previous child's.
    if (playerAvatar) {
      playerAvatar->SetSprite(
          player.playerIcon ? engine::Sprites::Load("Avatar/" + *player.playerIcon) : nullptr);
    }
    GameUserManager::SetProfileID(static_cast<int>(index));
  }
}

void CentralControl::SetActivePlayer(bool isTrue) {
  if (playerUI) playerUI->SetActive(isTrue);
}

void CentralControl::EnablePlayer(bool isTrue) {
  if (!playerProfile) return;
  auto* slide = playerProfile->GetComponent<GeneralAnimationScripts>();
  if (!slide) return;
  if (isTrue) {
    slide->MoveDownAnimation();
  } else {
    slide->MoveUpAnimation();
  }
}

void CentralControl::EnablePlayerObject(bool isTrue) {
  if (playerProfile) playerProfile->SetActive(isTrue);
}

int CentralControl::GetPlayerCoins() const {
  GameUser* user = GameUserManager::User();
  if (!user || !user->players) return 0;
  const std::string storedId = GameUserManager::GetProfileID();
  int coins = 0;
  for (const PlayerProfile& player : *user->players)
    if (player.profileID == storedId) coins = player.coinEarn;
  return coins;
}

void CentralControl::LoadPlayerProfile(int index) {
  if (animationLock || SceneLabel != SceneLabelEnum::MAIN_LOBBY) return;
  if (index == kChildProfileRequest && ParentAreaHooks::OpenProfiles()) return;
  currentState = index;
  if (parentAuth_) parentAuth_->readyAuth(this);
}

void CentralControl::updateActionParent() {
  if (currentState != kChildProfileRequest) return;
  // Until the settings scene exists, a passed gate must not leave the overlay covering the lobby.
  if (!engine::SceneManager::Exists("SettingScene")) {
    engine::Log::Error("Scene \"SettingScene\" cannot be loaded: no such scene");
    return;
  }
  engine::Prefs::SetInt("OpenPlayerProfile", 1);
  GameShell::LeaveFor("SettingScene", false);
}

bool CentralControl::GetReward() {
  if (!reward_) return false;
  reward_->getReward();
  return true;
}

bool CentralControl::RewardHoldsScreen() const {
  return RewardControl::SceneLock();
}

void CentralControl::PlayMainMusic() {
  if (centralBGM_) centralBGM_->changetoMainSceneClip();
}

void CentralControl::StopMusic() {
  if (centralBGM_) centralBGM_->changeSceneClip();
}

void CentralControl::PlaySceneMusic(std::shared_ptr<const engine::AudioClip> clip) {
  if (!centralBGM_) return;
  centralBGM_->changeSceneClip();
  centralBGM_->insertClip(std::move(clip));
}

void CentralControl::InitLoading(bool start) {
  if (start && !loadingScene) {
    engine::GameObject* overlay = engine::Templates::Instantiate(kLoadingScenePath, &gameObject());
    if (!overlay) return;
    loadingScene = overlay;
    overlay->transform().SetLocalPosition({0, 0, 0});
    return;
  }
  // Asking again while one shows closes it too, so a doubled request never leaves it stuck.
  if (!loadingScene) return;
  if (auto* overlay = loadingScene->GetComponent<LoadingAnimation>()) overlay->preDestroy();
}

void CentralControl::LoadSceneUnderOverlay(std::string_view scene) {
  if (!scenePreparation_) scenePreparation_ = gameObject().AddComponent<ScenePreparation>();
  scenePreparation_->Prepare(std::string(scene), SceneArt::Of(scene));
}

void CentralControl::DebugText(const std::string& debugTxt) {
  if (debugText) debugText->SetText(debugTxt);
}
