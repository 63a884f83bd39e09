#include "app/lobby/main_control.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "app/gate/parent_auth.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/parent_area_hooks.h"
#include "engine/async/fire_and_forget.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/platform/app_info.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprites.h"
#include "services/language/language_translation.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"

namespace {

const bool kResetRegistered = (engine::ProcessState::AddResetHook([] {
                                 MainControl::hasSavedScroll = false;
                                 MainControl::savedScrollPosition = {};
                               }),
                               true);

constexpr const char* kTickName = "Tick";

engine::Task<void> ReportUnopenedStorePage(std::string url) {
  if (!co_await engine::AppInfo::OpenURL(url)) {
    engine::Log::Error("MainControl: the store page could not be opened: " + url);
  }
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// A missing clock picture leaves the image empty without a word: skins may come and go.
std::shared_ptr<const engine::Sprite> LoadClockPicture(std::int32_t n) {
  const std::string path = MainControl::ClockPicturePath(n);
  if (!engine::Resources::Resolve(path, {".svg", ".png"})) return nullptr;
  return engine::Sprites::Load(path);
}

CentralControl& RequireRoot() {
  CentralControl* root = CentralControl::Instance();
  if (!root) throw std::runtime_error("the app root \"CentralControl\" is missing");
  return *root;
}

}  // namespace

bool MainControl::hasSavedScroll = false;
engine::Vec2 MainControl::savedScrollPosition;

std::string MainControl::MoreAppsUrl(MarketplaceEnum store) {
  if (store == MarketplaceEnum::AMAZON) {
    return "amzn://apps/android?asin=" + std::string(kMoreAppsAmazonStoreId);
  }
  return "https://play.google.com/store/apps/details?id=" + std::string(kMoreAppsAndroidPackage);
}

std::string MainControl::ClockPicturePath(std::int32_t n) {
  return "ClockList/c" + std::to_string(n);
}

void MainControl::Start() {
  // Whatever goes wrong here, the lobby must not stay hidden under the loading overlay.
  try {
    StartSteps();
  } catch (const std::exception& failure) {
    engine::Log::Error("MainControl.Start failed: " + TypeName(typeid(failure)) + ": " +
                       failure.what());
  } catch (...) {
    engine::Log::Error("MainControl.Start failed: an exception of unknown type");
  }
  if (CentralControl* root = CentralControl::Instance()) root->InitLoading(false);
}

void MainControl::StartSteps() {
  CommonUsed::loadTimeAudio();
  CentralControl& root = RequireRoot();
  root.SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  root.UpdatePlayerProfile();
  if (RewardControl* giftMeter = root.Reward()) giftMeter->Init();
  root.SetActivePlayer(true);
  const std::int32_t clockFace = GameUserManager::Player().clockUI;
  if (!ClockFaceImage()) throw std::logic_error("the clock-face button has no image at child 0");
  ShowClockFace(clockFace);
  engine::GameObject* entries = ClockEntryList();
  if (!entries) throw std::logic_error("the clock-face panel has no entry list at child 3/0/0");
  totalClockCount = entries->childCount();
  MarkClockEntries(clockFace);
  if (auto* translation = GetComponent<LanguageTranslation>()) translation->updateTranslation();
  FindGameList();
  if (gameSelectionScroll && hasSavedScroll) StartCoroutine(RestoreScroll());
}

engine::Image* MainControl::ClockFaceImage() const {
  if (!changeClockButton || changeClockButton->childCount() == 0) return nullptr;
  return changeClockButton->GetChild(0)->GetComponent<engine::Image>();
}

void MainControl::ShowClockFace(std::int32_t n) {
  if (engine::Image* face = ClockFaceImage()) face->SetSprite(LoadClockPicture(n));
}

engine::GameObject* MainControl::ClockEntryList() const {
  engine::GameObject* list = changeClockPanel.get();
  for (int index : {3, 0, 0}) {
    if (!list || list->childCount() <= index) return nullptr;
    list = list->GetChild(index);
  }
  return list;
}

void MainControl::MarkClockEntries(std::int32_t n) {
  engine::GameObject* entries = ClockEntryList();
  if (!entries) return;
  for (std::int32_t i = 0; i < totalClockCount && i < entries->childCount(); ++i) {
    engine::GameObject* entry = entries->GetChild(i);
    const bool selected = i + 1 == n;
    if (auto* background = entry->GetComponent<engine::Image>()) {
      background->SetSprite(changeClockSprite[selected ? 1 : 0]);
    }
    if (engine::GameObject* tick = entry->FindChild(kTickName)) tick->SetActive(selected);
  }
}

void MainControl::FindGameList() {
  if (engine::GameObject* list = engine::GameObject::Find("Canvas/Scroll View")) {
    gameSelectionScroll = list->GetComponent<engine::ScrollRect>();
  }
  if (gameSelectionScroll) return;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots()) {
    if (auto* found = root->GetComponentInChildren<engine::ScrollRect>()) {
      gameSelectionScroll = found;
      return;
    }
  }
}

engine::Routine MainControl::RestoreScroll() {
  // The list takes its size during the first frame; only then does a position mean anything.
  co_await engine::NextFrame();
  if (gameSelectionScroll) gameSelectionScroll->SetNormalizedPosition(savedScrollPosition);
}

void MainControl::SaveScroll() {
  if (!gameSelectionScroll) return;
  savedScrollPosition = gameSelectionScroll->normalizedPosition();
  hasSavedScroll = true;
}

bool MainControl::CanLeaveFor(std::string_view scene) const {
  if (engine::SceneManager::Exists(scene)) return true;
  engine::Log::Error("MainControl: the scene \"" + std::string(scene) +
                     "\" is not in this build; the lobby stays");
  return false;
}

void MainControl::LeaveFor(std::string_view scene, bool isGame) {
  SaveScroll();
  CentralControl* root = CentralControl::Instance();
  if (root && isGame) root->SceneLabel = SceneLabelEnum::GAME;
  GameShell::LeaveFor(scene, false);
}

void MainControl::LoadCityScene() {
  if (CentralControl::animationLock || !CanLeaveFor(kCityScene)) return;
  LeaveFor(kCityScene, false);
}

void MainControl::LoadTimeGames(const engine::Button& button) {
  const std::string& scene = button.gameObject().name();
  if (CentralControl::animationLock || !CanLeaveFor(scene)) return;
  LeaveFor(scene, true);
}

void MainControl::LoadDigitaltoAnalog(std::int32_t index) {
  if (CentralControl::animationLock || !CanLeaveFor(kMatchScene)) return;
  engine::Prefs::SetInt(std::string(kMatchDirectionKey), index);
  LeaveFor(kMatchScene, false);
}

void MainControl::UpdateClockUI(std::int32_t index) {
  if (CentralControl::animationLock) return;
  try {
    GameUserManager::Player().clockUI = index;
  } catch (const std::out_of_range& failure) {
    engine::Log::Error(std::string("MainControl: no child is selected to take the clock face: ") +
                       failure.what());
    return;
  }
  // The choice stays in memory when the write fails; the next save of the child carries it.
  try {
    GameUserManager::SaveUserData([](bool) {});
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("MainControl: the clock face could not be saved: ") +
                       failure.what());
  }
  ShowClockFace(index);
  MarkClockEntries(index);
}

void MainControl::OpenChangeClockPanel() {
  if (CentralControl::animationLock) return;
  if (CentralControl* root = CentralControl::Instance()) {
    root->SceneLabel = SceneLabelEnum::MAIN_CHANGECLOCK;
    root->EnablePlayerObject(false);
  }
  if (changeClockPanel) changeClockPanel->SetActive(true);
}

void MainControl::CloseChangeClockPanel() {
  if (CentralControl::animationLock) return;
  if (CentralControl* root = CentralControl::Instance()) {
    root->SceneLabel = SceneLabelEnum::MAIN_LOBBY;
    root->EnablePlayerObject(true);
  }
  if (changeClockPanel) changeClockPanel->SetActive(false);
}

void MainControl::LoadSettingScene() {
  if (CentralControl::animationLock) return;
  AskParentGate(kSettingsRequest);
}

void MainControl::LoadMoreApps() {
  if (CentralControl::animationLock) return;
  AskParentGate(kMoreAppsRequest);
}

void MainControl::AskParentGate(std::int32_t request) {
  currentState = request;
  CentralControl* root = CentralControl::Instance();
  ParentAuth* gate = root ? root->parentAuth() : nullptr;
  if (!gate) {
    engine::Log::Error("MainControl: there is no parent gate to ask");
    return;
  }
  gate->readyAuth(this);
}

void MainControl::updateActionParent() {
  if (currentState == kMoreAppsRequest) {
    OpenMoreApps();
  } else if (currentState == kSettingsRequest) {
    OpenSettings();
  }
}

void MainControl::OpenMoreApps() {
  CentralControl* root = CentralControl::Instance();
  const MarketplaceEnum store = root ? root->GetAndroidMarketplace() : MarketplaceEnum::UNSUPPORTED;
  engine::FireAndForget(ReportUnopenedStorePage(MoreAppsUrl(store)), "MainControl: more apps");
}

void MainControl::OpenSettings() {
  if (ParentAreaHooks::OpenAlreadyGated()) return;
  if (!CanLeaveFor(kSettingScene)) return;
  GameShell::LeaveFor(kSettingScene, false);
}
