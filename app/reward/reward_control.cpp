#include "app/reward/reward_control.h"

#include <algorithm>
#include <exception>
#include <string>

#include "services/player/game_user_manager.h"
#include "app/reward/gift_burst.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace {

// Set from getReward until the overlay lets go of the screen.
bool& SceneLocked() {
  static engine::ProcessLocal<bool> locked;
  return *locked;
}

constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr float kJiggleStep = 2.0f / 15.0f;
constexpr float kJiggleDegrees = 10.0f;
constexpr int kJiggles = 3;
constexpr float kUnlockDelay = 2.0f;
constexpr float kGiftDelay = 0.5f;
constexpr float kStateDelay = 0.1f;
constexpr engine::Vec3 kGiftCentreScale{0.5f, 0.5f, 1.0f};
constexpr engine::Color kGiftVeil{0, 0, 0, 0.6f};

float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

engine::Vec3 Lerp(engine::Vec3 from, engine::Vec3 to, float t) {
  return from + (to - from) * t;
}

// A failed write must not stop the meter: the step goes on and SceneLock is still cleared, or a
// game would wait for ever. The progress stays in memory and the next save writes it.
void SaveGiftProgress(std::int32_t steps) {
  try {
    GameUserManager::Player().giftProgress = steps;
    GameUserManager::SaveUserData(nullptr);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("RewardControl: saving the gift progress failed: ") + e.what());
  }
}

std::int32_t StoredGiftProgress() {
  try {
    return GameUserManager::Player().giftProgress;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("RewardControl: no selected child: ") + e.what());
    return 0;
  }
}

void SetSpriteShown(engine::GameObject& object, bool shown) {
  if (auto* image = object.GetComponent<engine::Image>()) image->SetEnabled(shown);
}

}  // namespace

bool RewardControl::SceneLock() {
    return SceneLocked();
}

void RewardControl::Start() {
  if (!gift) return;
  initPos = gift->transform().localPosition();
  initScale = gift->transform().localScale();
  gift->SetActive(false);
}

void RewardControl::Init() {
  std::int32_t progress = std::clamp(StoredGiftProgress(), 0, kSteps);
  currentAnim = progress;
  if (progress == kSteps) {
    // The last gift was never collected: its fill runs again and ends with the coins.
    gameObject().SetActive(true);
    for (int i = 0; i < kSteps; ++i) LightBulb(i, i < kSteps - 1);
    currentAnim = kSteps - 1;
    getReward();
    return;
  }
  // Bulbs of a child with more steps than this one must not show.
  for (int i = 0; i < kSteps; ++i) LightBulb(i, i < progress);
  gameObject().SetActive(false);
}

void RewardControl::getReward() {
  SceneLocked() = true;
  BindCanvasToMainCamera();
  gameObject().SetActive(true);
  if (currentAnim >= 0 && currentAnim < kSteps && !audioSources.empty() && audioSources[0]) {
    if (static_cast<size_t>(currentAnim) < audioClips.size()) {
      audioSources[0]->clip = audioClips[static_cast<size_t>(currentAnim)];
    }
    audioSources[0]->Play();
  }
  startAnim();
}

void RewardControl::BindCanvasToMainCamera() {
  engine::GameObject* parent = gameObject().parent();
  auto* canvas = parent ? parent->GetComponent<engine::Canvas>() : nullptr;
  engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
  auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  if (canvas && camera) canvas->SetWorldCamera(camera);
}

void RewardControl::startAnim() {
  CancelInvoke(&RewardControl::startAnim);
  if (currentAnim >= 0 && currentAnim < kSteps) {
    FillStep();
  } else if (currentAnim == kGiftFlyIn) {
    FlyInStep();
  } else if (currentAnim == kGiftJiggle) {
    JiggleStep();
  } else if (currentAnim == kGiftBurst) {
    BurstStep();
  } else if (currentAnim == kCoinPanelOpen) {
    OpenCoinPanel();
  }
}

void RewardControl::FillStep() {
  const int n = currentAnim;
  if (currentProgress) {
    currentProgress->transform().SetLocalScale(
        Lerp(progressScale[n], progressScale[n + 1], Clamp01(animationCount[0])));
  }
  animationCount[0] += kStepSeconds;
  if (animationCount[0] <= 1.0f) {
    Invoke(&RewardControl::startAnim, kStepSeconds);
    return;
  }
  LightBulb(n, true);
  SaveGiftProgress(n + 1);
  currentAnim = n + 1;
  animationCount[0] = 0.0f;
  if (n == kSteps - 1) {
    if (blurImage) blurImage->SetColor(kGiftVeil);
    if (gift) gift->SetActive(true);
    currentAnim = kGiftFlyIn;
    Invoke(&RewardControl::startAnim, kGiftDelay);
  } else {
    Invoke(&RewardControl::unlockAnimation, kUnlockDelay);
  }
}

void RewardControl::FlyInStep() {
  if (!gift) return;
  engine::Transform& giftTransform = gift->transform();
  float t = Clamp01(animationCount[0]);
  giftTransform.SetLocalPosition(Lerp(initPos, GiftTarget(), t));
  giftTransform.SetLocalScale(Lerp(initScale, kGiftCentreScale, t));
  animationCount[0] += kStepSeconds;
  if (animationCount[0] <= 1.0f) {
    Invoke(&RewardControl::startAnim, kStepSeconds);
    return;
  }
  animationCount[0] = 0.0f;
  giftTransform.SetLocalPosition(GiftTarget());
  currentAnim = kGiftJiggle;
  Invoke(&RewardControl::startAnim, kStateDelay);
}

void RewardControl::JiggleStep() {
  if (gift) gift->transform().SetLocalEulerZ(kJiggleDegrees * Clamp01(animationCount[0]));
  if (animationDirec) {
    animationCount[0] += kJiggleStep;
    if (animationCount[0] > 1.0f) {
      animationCount[0] = 1.0f;
      animationDirec = false;
    }
  } else {
    animationCount[0] -= kJiggleStep;
    if (animationCount[0] < 0.0f) {
      animationCount[0] = 0.0f;
      animationDirec = true;
      if (++countJiggle == kJiggles) {
        currentAnim = kGiftBurst;
        Invoke(&RewardControl::startAnim, kStateDelay);
        return;
      }
    }
  }
  Invoke(&RewardControl::startAnim, kStepSeconds);
}

void RewardControl::BurstStep() {
  if (gift && gift->childCount() > 0) {
    if (auto* burst = gift->GetChild(0)->GetComponent<GiftBurst>()) burst->Play();
  }
  currentAnim = kCoinPanelOpen;
  Invoke(&RewardControl::startAnim, kStateDelay);
}

void RewardControl::OpenCoinPanel() {
  if (gift) SetSpriteShown(*gift, false);
  if (openCoinPanel) openCoinPanel();
}

engine::Vec3 RewardControl::GiftTarget() const {
  engine::Vec2 centre = transform().rect().center();
  float depth = gift ? gift->transform().localPosition().z : 0.0f;
  return {centre.x, centre.y, depth};
}

void RewardControl::unlockAnimation() {
  SceneLocked() = false;
  gameObject().SetActive(false);
}

void RewardControl::CloseRewardControl() {
  SceneLocked() = false;
  gameObject().SetActive(false);
  resetClaimed();
  SaveGiftProgress(0);
  for (size_t i = 0; i < audioSources.size() && i < 4; ++i) {
    if (audioSources[i]) audioSources[i]->clip = nullptr;
  }
  for (int i = 0; i < kSteps; ++i) LightBulb(i, false);
  if (gift) {
    SetSpriteShown(*gift, true);
    gift->SetActive(false);
  }
}

void RewardControl::resetClaimed() {
  CancelInvoke(&RewardControl::startAnim);
  currentAnim = 0;
  countJiggle = 0;
  if (!gift) return;
  gift->transform().SetLocalPosition(initPos);
  gift->transform().SetLocalScale(initScale);
  // The last swing stops a hair short of upright; the next gift starts straight.
  gift->transform().SetLocalEulerZ(0.0f);
}

void RewardControl::LightBulb(int index, bool lit) {
  if (index < 0 || static_cast<size_t>(index) >= lightBulb.size()) return;
  if (lightBulb[static_cast<size_t>(index)]) lightBulb[static_cast<size_t>(index)]->SetActive(lit);
}
