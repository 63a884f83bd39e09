// The city controller's first-visit tutorial: its steps and the hands that show the way.
#include <algorithm>
#include <cmath>
#include <limits>

#include "city/camera_move.h"
#include "city/city_control_manager.h"
#include "city/items_move.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "services/language/language_setting.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kPanelTapHighlight = 0;
constexpr int kShopButtonHighlight = 1;
constexpr int kCardHighlight = 2;
constexpr int kMinimapHighlight = 3;
constexpr int kNone = -1;

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetChildShown(engine::GameObject* parent, int child, bool shown) {
  if (parent && child < parent->childCount()) parent->GetChild(child)->SetActive(shown);
}

bool NearHalf(float a) {
  const float tolerance =
      std::max(0.000001f * std::max(std::abs(a), 0.5f), 8.0f * std::numeric_limits<float>::min());
  return std::abs(a - 0.5f) < tolerance;
}

}  // namespace

void CityControlManager::PinMinimapHighlightToTop() {
  if (tutorialHighlight.size() <= kMinimapHighlight || !tutorialHighlight[kMinimapHighlight])
    return;
  engine::Transform& frame = tutorialHighlight[kMinimapHighlight]->transform();
  if (!frame.isRect() || !NearHalf(frame.anchorMin().y) || !NearHalf(frame.anchorMax().y)) return;
  float half = 1024.0f;
  if (auto* scaler = frame.gameObject().GetComponentInParent<engine::CanvasScaler>();
      scaler && scaler->referenceResolution().y > 0.0f)
    half = scaler->referenceResolution().y * 0.5f;
  frame.SetAnchors({frame.anchorMin().x, 1.0f}, {frame.anchorMax().x, 1.0f});
  const engine::Vec2 at = frame.anchoredPosition();
  frame.SetAnchoredPosition({at.x, at.y - half});
}

float CityControlManager::MinimapHintRowY() const {
  if (!tutorialPanel || !miniMap || !tutorialPanel->transform().isRect() ||
      !miniMap->transform().isRect())
    return kMinimapHintRowDesignY;
  const engine::Vec3 local =
      tutorialPanel->transform().InverseTransformPoint(miniMap->transform().position());
  return local.y - (kAuthoredMinimapTopY - kMinimapHintRowDesignY);
}

void CityControlManager::ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                  int shown) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    SetShown(objects[i].get(), static_cast<int>(i) == shown);
}

void CityControlManager::ShowCharacter(bool shown, bool pose1, bool pose2) {
  SetShown(tutorialCharacter.get(), shown);
  if (!shown) return;
  SetChildShown(tutorialCharacter.get(), 1, pose1);
  SetChildShown(tutorialCharacter.get(), 2, pose2);
}

void CityControlManager::SetDialog(const char* key) {
  if (tutorialDialog) tutorialDialog->SetText(LanguageSetting::getTranslate(key));
}

void CityControlManager::SetCameraStartPhase(bool on) {
  if (cameraMove) cameraMove->SetIsCameraStart(on);
}

void CityControlManager::StartPointing(int hand) {
  if (static_cast<std::size_t>(hand) >= tutorialHand.size()) return;
  _tutorialHand = tutorialHand[static_cast<std::size_t>(hand)];
  HandPointing();
}

void CityControlManager::TutorialProgress() {
  switch (tutorialProgress) {
    case 0:
      TutorialStep0();
      break;
    case 1:
      TutorialStep1();
      break;
    case 2:
      TutorialStep2();
      break;
    case 3:
      TutorialStep3();
      break;
    case 4:
      TutorialStep4();
      break;
    case 5:
      TutorialStep5();
      break;
    case 6:
      TutorialStep6();
      break;
    default:
      TutorialStep7();
      break;
  }
}

void CityControlManager::TutorialStep0() {
  ShowOnly(tutorialHighlight, kPanelTapHighlight);
  ShowCharacter(true, false, true);
  ShowOnly(tutorialHand, kNone);
  SetDialog("tutorial_dialog1");
  tutorialProgress = 1;
}

void CityControlManager::TutorialStep1() {
  ShowOnly(tutorialHighlight, kShopButtonHighlight);
  ShowCharacter(true, false, false);
  ShowOnly(tutorialHand, 0);
  StartPointing(0);
  SetDialog("tutorial_dialog2");
  tutorialProgress = 1;
}

void CityControlManager::TutorialStep2() {
  SetShown(tutorialPanel.get(), true);
  UpdateSelectedPanelChoices(0);
  ShowOnly(tutorialHighlight, kCardHighlight);
  ShowCharacter(false, false, false);
  ShowOnly(tutorialHand, 1);
  if (tutorialHand.size() > 1 && tutorialHand[1] && !handPointTo.empty() && handPointTo[0]) {
    const engine::Vec3 target = handPointTo[0]->transform().position();
    tutorialHand[1]->transform().SetPosition({target.x, target.y, 0});
  }
  StartPointing(1);
  SetCameraStartPhase(false);
  tutorialProgress = 2;
}

void CityControlManager::TutorialStep3() {
  SetShown(tutorialPanel.get(), true);
  CancelInvoke(&CityControlManager::HandPointing);
  tutorialHandAnimationCount = 0;
  ShowOnly(tutorialHighlight, kNone);
  ShowCharacter(true, false, false);
  ShowOnly(tutorialHand, 2);
  if (tutorialHand.size() > 2 && tutorialHand[2] && handPointTo.size() > 1 && handPointTo[1]) {
    const engine::Vec3 target = HoldTarget();
    tutorialHand[2]->transform().SetPosition({target.x, target.y + 1.0f, 0});
  }
  HandTapandHold();
  SetDialog("tutorial_dialog3");
  SetCameraStartPhase(true);
  tutorialProgress = 3;
}

engine::Vec3 CityControlManager::HoldTarget() const {
  const engine::Vec3 authored = handPointTo[1]->transform().position();
  // The hand goes where the child put the house down, which need not be the middle of the view.
  const ItemsMove* placed = itemsMove.get();
  const engine::Camera* camera = engine::Camera::main();
  auto* canvas = tutorialHand[2]->GetComponentInParent<engine::Canvas>();
  if (!placed || !placed->gameObject().activeInHierarchy() || !camera || !canvas) return authored;
  const engine::Vec2 screen = camera->WorldToScreenPoint(placed->transform().position()).xy();
  return canvas->rootCanvas()->ScreenToWorld(screen);
}

void CityControlManager::TutorialStep4() {
  ShowOnly(tutorialHighlight, kNone);
  ShowCharacter(false, false, false);
  ShowOnly(tutorialHand, kNone);
  CancelInvoke(&CityControlManager::HandTapandHold);
  tutorialProgress = 4;
}

void CityControlManager::TutorialStep5() {
  SetShown(tutorialPanel.get(), true);
  ShowOnly(tutorialHighlight, kMinimapHighlight);
  ShowCharacter(true, false, true);
  ShowOnly(tutorialHand, 3);
  const float y = MinimapHintRowY();
  float x = 0.0f;
  if (handPointTo.size() > 1 && handPointTo[1] && tutorialPanel)
    x = tutorialPanel->transform().InverseTransformPoint(handPointTo[1]->transform().position()).x;
  hint4initPosition = {x, y, 0};
  hint4nextPosition1 = {x - kSwipeHalfWidth, y, 0};
  hint4nextPosition2 = {x + kSwipeHalfWidth, y, 0};
  CancelInvoke(&CityControlManager::HandScrollingLeft);
  CancelInvoke(&CityControlManager::HandScrollingRight);
  HandScrollingLeft();
  SetDialog("tutorial_dialog4");
  SetCameraStartPhase(false);
  tutorialProgress = 5;
}

void CityControlManager::TutorialStep6() {
  ShowOnly(tutorialHighlight, kPanelTapHighlight);
  ShowCharacter(true, true, false);
  ShowOnly(tutorialHand, kNone);
  SetDialog("tutorial_dialog5");
  tutorialHandAnimationCount = 0;
  CancelInvoke(&CityControlManager::HandScrollingLeft);
  CancelInvoke(&CityControlManager::HandScrollingRight);
  CancelInvoke(&CityControlManager::HandTapandHold);
  PlayFireworkAfterPurchased();
  if (static_cast<std::size_t>(kCoinSource) < sfxAudioSource.size() &&
      sfxAudioSource[kCoinSource] && sfxAudioClips.size() > kCoinsClip) {
    sfxAudioSource[kCoinSource]->clip = sfxAudioClips[kCoinsClip];
    sfxAudioSource[kCoinSource]->Play();
  }
  SetCameraStartPhase(true);
  tutorialProgress = 7;
}

void CityControlManager::TutorialStep7() {
  hintanimationCount = 0.0f;
  SetShown(tutorialPanel.get(), false);
  engine::Prefs::SetInt(kFirstTimeEnterCityKey, 1);
  isTutorial = engine::Prefs::GetInt(kFirstTimeEnterCityKey, 0) == 0;
  SetCameraStartPhase(false);
  tutorialProgress = 7;
}

void CityControlManager::HandPointing() {
  CancelInvoke(&CityControlManager::HandPointing);
  engine::GameObject* hand = _tutorialHand.get();
  if (tutorialHandAnimationCount == 0) {
    SetChildShown(hand, 0, true);
    SetChildShown(hand, 1, false);
    tutorialHandAnimationCount = 1;
  } else {
    SetChildShown(hand, 0, false);
    SetChildShown(hand, 1, true);
    tutorialHandAnimationCount -= 1;
  }
  Invoke(&CityControlManager::HandPointing, kHintStepSeconds);
}

void CityControlManager::HandTapandHold() {
  CancelInvoke(&CityControlManager::HandTapandHold);
  engine::GameObject* hand = tutorialHand.size() > 2 ? tutorialHand[2].get() : nullptr;
  switch (tutorialHandAnimationCount) {
    case 0:
      SetChildShown(hand, 1, false);
      SetChildShown(hand, 2, false);
      tutorialHandAnimationCount = 1;
      break;
    case 1:
      SetChildShown(hand, 1, true);
      SetChildShown(hand, 2, false);
      tutorialHandAnimationCount = 2;
      break;
    case 2:
      SetChildShown(hand, 1, true);
      SetChildShown(hand, 2, true);
      tutorialHandAnimationCount = 0;
      break;
    default:
      break;
  }
  Invoke(&CityControlManager::HandTapandHold, kHintStepSeconds);
}

void CityControlManager::HandScrollingLeft() {
  SwipeStep(true);
}

void CityControlManager::HandScrollingRight() {
  SwipeStep(false);
}

void CityControlManager::SwipeStep(bool left) {
  const auto self =
      left ? &CityControlManager::HandScrollingLeft : &CityControlManager::HandScrollingRight;
  const auto other =
      left ? &CityControlManager::HandScrollingRight : &CityControlManager::HandScrollingLeft;
  CancelInvoke(self);
  if (tutorialHand.size() > 3 && tutorialHand[3]) {
    const engine::Vec3 end = left ? hint4nextPosition1 : hint4nextPosition2;
    const float t = std::clamp(hintanimationCount, 0.0f, 1.0f);
    tutorialHand[3]->transform().SetLocalPosition(hint4initPosition +
                                                  (end - hint4initPosition) * t);
  }
  if (animDirect) {
    hintanimationCount += kSwipeStep;
    if (hintanimationCount > 1.0f) {
      hintanimationCount = 1.0f;
      animDirect = false;
    }
  } else {
    hintanimationCount -= kSwipeStep;
    if (hintanimationCount < 0.0f) {
      hintanimationCount = 0.0f;
      animDirect = true;
      Invoke(other, kFrameSeconds);
      return;
    }
  }
  Invoke(self, kFrameSeconds);
}
