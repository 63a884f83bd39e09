// The app root's timed coin reward: the two-hour countdown, the coin panel and the count-up on
// the child badge, and what leaving and coming back do to the countdown.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "app/anim/general_animation_scripts.h"
#include "app/reward/departure_moment.h"
#include "app/reward/mobile_notifs.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/saturating_add.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "services/player/game_user_manager.h"

namespace {

constexpr const char* kTimeRemainingKey = "TimeRemaining";
constexpr const char* kDepartureKey = "sysString";
constexpr const char* kClaimRewardBool = "ClaimReward";
constexpr int kCountdownChild = 0;
constexpr int kClaimSignChild = 1;
constexpr int kCountdownTextChild = 1;
constexpr int kAmountTextChild = 5;
constexpr float kCountUpDelay = 0.5f;
constexpr float kCountUpStep = 0.02f;

void SetChildActive(engine::GameObject& parent, int index, bool active) {
  if (index < parent.childCount()) parent.GetChild(index)->SetActive(active);
}

engine::Text* TextOfChild(engine::GameObject& parent, int index) {
  if (index >= parent.childCount()) return nullptr;
  return parent.GetChild(index)->GetComponentInChildren<engine::Text>(true);
}

GeneralAnimationScripts* AnimationOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<GeneralAnimationScripts>() : nullptr;
}

void SetTimerButton(bool interactable) {
  if (!CentralControl::timer) return;
  if (auto* button = CentralControl::timer->GetComponent<engine::Button>()) {
    button->SetInteractable(interactable);
  }
}

// The display adds a second, so the first frame reads 02:00:00 and the last second 00:00:01.
std::string CountdownText(float secondsLeft) {
  float t = secondsLeft + 1.0f;
  int hours = static_cast<int>(t / 3600.0f);
  int minutes = static_cast<int>(t / 60.0f) % 60;
  int seconds = static_cast<int>(std::fmod(t, 60.0f));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

void StoreDepartureNow() {
  engine::Prefs::SetString(kDepartureKey,
                           DepartureMoment::ToText(engine::Clocks::Current().UtcNow()));
}

}  // namespace

void CentralControl::Update() {
  if (!timer || Instance() != this) return;
  if (SceneLabel == SceneLabelEnum::MAIN_LOBBY) {
    BindCanvasToMainCamera();
    timer->SetActive(true);
  } else {
    timer->SetActive(false);
  }
  // The countdown runs in every scene, also where the timer is hidden.
  if (timeRemaining > 0.0f) {
    timeRemaining -= engine::Time::deltaTime();
    ShowCountdown();
  } else {
    timeRemaining = 0.0f;
    ShowRewardDue();
  }
}

void CentralControl::BindCanvasToMainCamera() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas || canvas->worldCamera()) return;
  engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
  if (!cameraObject) return;
  if (auto* camera = cameraObject->GetComponent<engine::Camera>()) canvas->SetWorldCamera(camera);
}

void CentralControl::ShowCountdown() {
  scheduleNotif = true;
  SetChildActive(*timer, kCountdownChild, true);
  SetChildActive(*timer, kClaimSignChild, false);
  if (timer->childCount() <= kCountdownChild) return;
  if (engine::Text* text = TextOfChild(*timer->GetChild(kCountdownChild), kCountdownTextChild)) {
    text->SetText(CountdownText(timeRemaining));
  }
}

void CentralControl::ShowRewardDue() {
  scheduleNotif = false;
  SetChildActive(*timer, kCountdownChild, false);
  SetChildActive(*timer, kClaimSignChild, true);
  SetTimerButton(true);
  // Called every frame, so the attention loop steps once a frame.
  if (auto* animation = AnimationOf(timer)) animation->InitAnim();
}

void CentralControl::TimerConfig() {
  engine::Platform::Notifications().CancelAll();
  std::string departure = engine::Prefs::GetString(kDepartureKey);
  if (!departure.empty()) {
    if (auto left = DepartureMoment::Parse(departure)) {
      float elapsed =
          std::chrono::duration<float>(engine::Clocks::Current().UtcNow() - *left).count();
      float stored = engine::Prefs::GetFloat(kTimeRemainingKey, 0.0f);
      // A device clock set back or forth must neither lengthen the wait nor make it negative.
      timeRemaining = std::clamp(stored < elapsed ? 0.0f : stored - elapsed, 0.0f, countdownTime);
      return;
    }
    engine::Log::Warning("CentralControl: \"sysString\" is not a departure moment (\"" +
                         engine::LogSafe(departure) + "\"); the countdown starts afresh");
  }
  // Stamped with its start, a fresh countdown survives a crash and a pause while it is due.
  engine::Prefs::SetFloat(kTimeRemainingKey, countdownTime);
  StoreDepartureNow();
  timeRemaining = countdownTime;
}

void CentralControl::CollectCoins() {
  if (!timerCongratsUI) return;
  timerCongratsUI->SetActive(true);
  if (congratSceneanimator) {
    // The panel opens afresh each time, not in the claimed pose of the last payment.
    congratSceneanimator->SetBool(kClaimRewardBool, false);
    if (const auto& controller = congratSceneanimator->controller()) {
      congratSceneanimator->Play(controller->defaultState);
    }
  }
  int amount = RewardControl::SceneLock() ? coinsInGame : coinsInTimer;
  if (engine::Text* text = TextOfChild(*timerCongratsUI, kAmountTextChild)) {
    text->SetText(std::to_string(amount));
  }
  if (auto* animation = AnimationOf(timerCongratsUI)) animation->InitAnim();
}

void CentralControl::CollectCoinsContinue() {
  // A second tap while coins are being paid must neither pay twice nor restart the countdown.
  if (coinReward != 0) return;
  int amount = 0;
  if (RewardControl::SceneLock()) {
    if (reward_) reward_->CloseRewardControl();
    amount = coinsInGame;
  } else {
    timeRemaining = countdownTime;
    engine::Prefs::SetFloat(kTimeRemainingKey, countdownTime);
    // With the claim's moment stored, a crash before the next departure cannot pay again.
    StoreDepartureNow();
    if (timer) {
      SetChildActive(*timer, kCountdownChild, true);
      SetChildActive(*timer, kClaimSignChild, false);
    }
    SetTimerButton(false);
    if (auto* animation = AnimationOf(timer)) animation->StopAnim();
    if (auto* animation = AnimationOf(timerCongratsUI)) animation->StopAnim();
    amount = coinsInTimer;
  }
  coinReward = amount;
  if (congratSceneanimator) congratSceneanimator->SetBool(kClaimRewardBool, true);
  Invoke(&CentralControl::CoinIncrement, kCountUpDelay);
}

void CentralControl::CoinIncrement() {
  animationLock = true;
  coinCount = coinReward;
  CoinIncrementAnimation();
}

void CentralControl::CoinIncrementAnimation() {
  CancelInvoke(&CentralControl::CoinIncrementAnimation);
  if (playerCoinsEarned) {
    const std::string& shown = playerCoinsEarned->text();
    int coins = 0;
    auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), coins);
    // The badge refresh writes a number; should it not, count on from the stored coins.
    if (error != std::errc() || end != shown.data() + shown.size()) coins = GetPlayerCoins();
    playerCoinsEarned->SetText(std::to_string(engine::SaturatingAdd(coins, 1)));
  }
  if (--coinCount <= 0) {
    UpdatePlayerTotalCoin();
    return;
  }
  Invoke(&CentralControl::CoinIncrementAnimation, kCountUpStep);
}

void CentralControl::UpdatePlayerTotalCoin() {
  try {
    // Coins stop at the 32-bit limit: a payment never makes them fewer.
    PlayerProfile& child = GameUserManager::Player();
    child.coinEarn = engine::SaturatingAdd(child.coinEarn, coinReward);
    GameUserManager::SaveUserData(nullptr);
  } catch (const std::exception& e) {
    // The coins stay in memory and the next save writes them; the panel must still close.
    engine::Log::Error(std::string("CentralControl: saving the collected coins failed: ") +
                       e.what());
  }
  coinCount = 0;
  coinReward = 0;
  if (timerCongratsUI) {
    timerCongratsUI->SetActive(false);
    if (auto* animation = AnimationOf(timerCongratsUI)) animation->StopAnim();
  }
  if (SceneLabel != SceneLabelEnum::MAIN_LOBBY) EnablePlayer(false);
  animationLock = false;
}

void CentralControl::OnApplicationPause(bool paused) {
  if (Instance() != this) return;
  if (paused && scheduleNotif) {
    LeaveWithCountdownRunning();
    return;
  }
  TimerConfig();
}

// The game writes the preferences once, after every quit handler.
void CentralControl::OnApplicationQuit() {
  if (Instance() != this || !scheduleNotif) return;
  StoreCountdownAndRemind();
}

void CentralControl::LeaveWithCountdownRunning() {
  StoreCountdownAndRemind();
  // A phone may end a paused app without another frame, so the values go to disk now.
  engine::Prefs::SaveIfDirty();
}

void CentralControl::StoreCountdownAndRemind() {
  StoreDepartureNow();
  engine::Prefs::SetFloat(kTimeRemainingKey, timeRemaining);
  if (mobileNotif_) mobileNotif_->SendNotification(timeRemaining);
}
