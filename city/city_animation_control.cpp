#include "city/city_animation_control.h"

#include <algorithm>
#include <string>

#include "city/city_category.h"
#include "city/city_record.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "services/player/game_user_manager.h"

namespace {
constexpr int kRightOrderBase = 300;
constexpr int kLeftOrderBase = 900;
}  // namespace

engine::Transform* CityAnimationControl::Part() const {
  if (!movableParts.empty() && movableParts[0]) return &movableParts[0]->transform();
  return &transform();
}

void CityAnimationControl::OverrideAnimator() {
  auto* animator = GetComponent<engine::Animator>();
  if (replacementClip.empty() || !animator || !animator->controller()) return;
  const engine::ClipPtr replacement = replacementClip[0];
  auto overridden = std::make_shared<engine::AnimatorController>(
      animator->controller()->Overridden([&replacement](const engine::ClipPtr& clip) {
        return clip && clip->name() == kPlaceholderClip ? replacement : clip;
      }));
  animator->SetController(std::move(overridden));
}

void CityAnimationControl::Start() {
  if (started_) return;
  started_ = true;
  OverrideAnimator();
  const engine::Vec3 at = Part()->position();
  if (currentAnim == kCloud) {
    initPosition = {engine::Random::Range(-minmax_X, minmax_X), at.y, at.z};
    nextPosition = {minmax_X, at.y, at.z};
    speed = engine::Random::Range(0.01f, 0.02f);
    CloudAnimation();
  } else if (currentAnim == kVehicle) {
    vehiclePositiveY = at.y;
    vehicleNegativeY = at.y - kLaneGap;
  }
}

void CityAnimationControl::SetFacing(bool right) {
  engine::Transform* part = Part();
  const engine::Vec3 scale = part->localScale();
  part->SetLocalScale({right ? 1.0f : -1.0f, scale.y, scale.z});
}

void CityAnimationControl::DrawDirection() {
  const int r = engine::Random::Range(0, 2);
  direct = r == 0;
  SetFacing(direct);
}

void CityAnimationControl::SetDrawingOrder(int base) {
  const int order = 10 * gameObject().GetSiblingIndex() + base;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSortingOrder(order);
  const auto setChild = [this](int child, int childOrder) {
    if (child >= gameObject().childCount()) return;
    if (auto* sprite = gameObject().GetChild(child)->GetComponent<engine::SpriteRenderer>())
      sprite->SetSortingOrder(childOrder);
  };
  setChild(1, order + 1);
  setChild(2, order + 1);
  setChild(3, order - 1);
}

float CityAnimationControl::DriveLegEnd(float fromX) const {
  const float length = engine::Random::Range(50.0f, 80.0f);
  return std::clamp(direct ? fromX + length : fromX - length, -minmax_X, minmax_X);
}

void CityAnimationControl::StartEngineSound() {
  const std::string path =
      kEngineClipPrefix + std::to_string(engine::Random::Range(0, kEngineClipCount));
  auto clip = engine::AudioClips::Load(path);
  // A missing clip leaves the vehicle driving silently.
  if (!clip || !audioSource) return;
  audioSource->clip = std::move(clip);
  audioSource->loop = true;
  audioSource->Play();
}

void CityAnimationControl::StartBalloonAt(float x) {
  const float z = Part()->position().z;
  initPosition = {x, 1.0f, z};
  nextPosition = {x, 2.0f, z};
  speed = engine::Random::Range(0.1f, 0.4f);
  direct = true;
  animationCount = 0.0f;
  BalloonMovingUpDown();
}

void CityAnimationControl::StartWalkFrom(engine::Vec3 from) {
  initPosition = from;
  const float x = direct ? from.x + engine::Random::Range(1.0f, 6.0f)
                         : from.x - engine::Random::Range(4.0f, 20.0f);
  nextPosition = {x, from.y, from.z};
  speed = engine::Random::Range(0.05f, 0.1f);
  animationCount = 0.0f;
  Walking();
}

void CityAnimationControl::InitAnim() {
  Start();
  const engine::Vec3 at = Part()->position();
  if (currentAnim == kBalloon) {
    float x = at.x;
    if (PlayerProfile* player = GameUserManager::SelectedPlayer()) {
      if (auto stored = city_record::Position(*player, city_category::kDeco, gameObject().name()))
        x = stored->x;
    }
    StartBalloonAt(x);
  } else if (currentAnim == kVehicle) {
    DrawDirection();
    currentScale = Part()->localScale();
    initPosition = {engine::Random::Range(-minmax_X, minmax_X),
                    direct ? vehiclePositiveY : vehicleNegativeY, at.z};
    nextPosition = {DriveLegEnd(initPosition.x), initPosition.y, initPosition.z};
    animationCount = 0.0f;
    SetDrawingOrder(kRightOrderBase);
    StartEngineSound();
    CancelInvoke(&CityAnimationControl::CarMoveLeftRight);
    Invoke(&CityAnimationControl::CarMoveLeftRight,
           engine::Random::Range(2.0f, 5.0f) * static_cast<float>(gameObject().GetSiblingIndex()));
  } else if (currentAnim == kWalker) {
    DrawDirection();
    StartWalkFrom({engine::Random::Range(-40.0f, 40.0f), at.y, at.z});
  }
}

void CityAnimationControl::FirstInitAnim() {
  Start();
  const engine::Vec3 at = Part()->position();
  if (currentAnim == kBalloon) {
    StartBalloonAt(at.x);
  } else if (currentAnim == kVehicle) {
    currentScale = Part()->localScale();
    initPosition = at;
    nextPosition = {DriveLegEnd(at.x), at.y, at.z};
    animationCount = 0.0f;
    SetDrawingOrder(kRightOrderBase);
    CarMoveLeftRight();
  } else if (currentAnim == kWalker) {
    StartWalkFrom(at);
  }
}

void CityAnimationControl::CancelAnimation() {
  CancelInvoke(&CityAnimationControl::BalloonMovingUpDown);
}

void CityAnimationControl::PlaceOnLeg() {
  const float t = std::clamp(animationCount, 0.0f, 1.0f);
  Part()->SetPosition(initPosition + (nextPosition - initPosition) * t);
}

bool CityAnimationControl::AdvanceLeg() {
  PlaceOnLeg();
  animationCount += speed * engine::Time::deltaTime();
  return animationCount > 1.0f;
}

void CityAnimationControl::Walking() {
  CancelInvoke(&CityAnimationControl::Walking);
  if (AdvanceLeg()) {
    animationCount = 0.0f;
    Part()->SetPosition(nextPosition);
    DrawDirection();
    const engine::Vec3 from = nextPosition;
    const float length = engine::Random::Range(4.0f, 20.0f);
    initPosition = from;
    nextPosition = {direct ? from.x + length : from.x - length, from.y, from.z};
  }
  Invoke(&CityAnimationControl::Walking, engine::Time::deltaTime());
}

void CityAnimationControl::CarMoveLeftRight() {
  CancelInvoke(&CityAnimationControl::CarMoveLeftRight);
  if (AdvanceLeg()) {
    ++animCount;
    animationCount = 0.0f;
    direct = !direct;
    Part()->SetLocalScale({direct ? 1.0f : -1.0f, currentScale.y, currentScale.z});
    const engine::Vec3 at = Part()->position();
    initPosition = {at.x, direct ? vehiclePositiveY : vehicleNegativeY, at.z};
    nextPosition = {DriveLegEnd(at.x), initPosition.y, at.z};
    SetDrawingOrder(direct ? kRightOrderBase : kLeftOrderBase);
  }
  Invoke(&CityAnimationControl::CarMoveLeftRight, engine::Time::deltaTime());
}

void CityAnimationControl::BalloonMovingUpDown() {
  CancelInvoke(&CityAnimationControl::BalloonMovingUpDown);
  PlaceOnLeg();
  if (direct) {
    animationCount += speed * engine::Time::deltaTime();
    if (animationCount > 1.0f) {
      animationCount = 1.0f;
      Part()->SetPosition(nextPosition);
      direct = false;
    }
  } else {
    animationCount -= speed * engine::Time::deltaTime();
    if (animationCount < 0.0f) {
      animationCount = 0.0f;
      Part()->SetPosition(initPosition);
      direct = true;
    }
  }
  Invoke(&CityAnimationControl::BalloonMovingUpDown, engine::Time::deltaTime());
}

void CityAnimationControl::CloudAnimation() {
  CancelInvoke(&CityAnimationControl::CloudAnimation);
  if (AdvanceLeg()) {
    animationCount = 0.0f;
    const engine::Vec3 at = Part()->position();
    initPosition = {-minmax_X, at.y, at.z};
    nextPosition = {minmax_X, at.y, at.z};
  }
  Invoke(&CityAnimationControl::CloudAnimation, engine::Time::deltaTime());
}
