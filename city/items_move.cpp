#include "city/items_move.h"

#include <algorithm>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/price_tag.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "services/player/game_user_manager.h"

namespace {
constexpr const char* kPlacedLayer = "Bottom";
constexpr const char* kMovingLayer = "Default";
}  // namespace

std::string ItemsMove::StaticTag() const {
  return city_category::kStaticTagPrefix + category;
}

std::string ItemsMove::MoveTag() const {
  return city_category::kMoveTagPrefix + category;
}

void ItemsMove::EnsureParts() {
  if (category.empty()) category = city_category::FromTag(gameObject().tag());
  minX = curr_minX + kEdgeInset;
  maxX = curr_maxX - kEdgeInset;
  if (editTrans || gameObject().childCount() == 0) return;
  editTrans = gameObject().GetChild(0);
  if (engine::Transform* canvas = editTrans->transform().Find("Canvas")) {
    priceCanvas = &canvas->gameObject();
    if (canvas->childCount() > 1)
      price = canvas->GetChild(1)->gameObject().GetComponent<PriceTag>();
  }
}

void ItemsMove::Start() {
  EnsureParts();
}

void ItemsMove::SetColor(engine::Color color) {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetColor(color);
}

void ItemsMove::SetSortingLayer(const char* layer) {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSortingLayerName(layer);
}

void ItemsMove::SetTrigger(bool trigger) {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->isTrigger = trigger;
}

void ItemsMove::ShowOverlay(bool shown) {
  if (editTrans) editTrans->SetActive(shown);
}

void ItemsMove::ClearScrollRequest() {
  if (cameraMove) cameraMove->SetCameraMove(false, false);
}

void ItemsMove::FirstPurchaseInEditMode(std::int32_t coins, const std::string& itemCategory) {
  EnsureParts();
  isEdit = true;
  isFirst = true;
  if (cityControlManager) {
    cityControlManager->isEditing = true;
    cityControlManager->targetObject = &gameObject();
    cityControlManager->ChangeLayer();
  }
  category = itemCategory;
  coinsDeduct = coins;
  ShowOverlay(true);
  if (priceCanvas) priceCanvas->SetActive(true);
  if (price) price->SetValue(coins);
  gameObject().SetTag(MoveTag());
  SetColor(kFree);
  SetSortingLayer(kPlacedLayer);
  SetTrigger(true);
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vec3 here = transform().position();
  initPosition = {camera ? camera->transform().position().x : here.x, here.y, here.z};
  transform().SetPosition(initPosition);
  if (cameraMove) cameraMove->isEdit = true;
}

void ItemsMove::FirstPurchase(std::int32_t coins, const std::string& itemCategory) {
  EnsureParts();
  // Not draggable: the child only confirms or cancels, so no edit target is set.
  isFirst = true;
  category = itemCategory;
  coinsDeduct = coins;
  ShowOverlay(true);
  if (priceCanvas) priceCanvas->SetActive(true);
  if (price) price->SetValue(coins);
  gameObject().SetTag(MoveTag());
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vec3 here = transform().position();
  initPosition = {camera ? camera->transform().position().x : here.x, here.y, here.z};
  transform().SetPosition(initPosition);
  if (cameraMove) cameraMove->isEdit = true;
}

void ItemsMove::OnPointerDown(const engine::PointerEventData& eventData) {
  isMouseUp = false;
  pressedPointer_ = eventData.pointerId;
  if (!cityControlManager || cityControlManager->isBuying) return;
  curr_gameObjTag = gameObject().tag();
  category = city_category::FromTag(curr_gameObjTag);
  const bool movable =
      curr_gameObjTag == std::string(city_category::kStaticTagPrefix) + city_category::kHouse ||
      curr_gameObjTag == std::string(city_category::kStaticTagPrefix) + city_category::kDeco;
  if (movable && !cityControlManager->targetObject) isStartDrag = true;
}

void ItemsMove::OnPointerUp(const engine::PointerEventData& eventData) {
  if (eventData.pointerId != pressedPointer_) return;
  Release();
}

void ItemsMove::Release() {
  isStartDrag = false;
  isHolding = false;
  isMouseUp = true;
  isMouseDrag = false;
  if (isCollide) {
    if (cityControlManager) cityControlManager->isTargetObjectCollide = true;
    return;
  }
  if (isEdit) PutDown();
}

void ItemsMove::PutDown() {
  ClearScrollRequest();
  gameObject().SetTag(MoveTag());
  if (cityControlManager) cityControlManager->AudioSfx(category, false);
  ShowOverlay(true);
}

bool ItemsMove::PanDragsAllowed() const {
  return !isEdit && cameraMove && !(cityControlManager && cityControlManager->isEditing);
}

void ItemsMove::OnBeginDrag(const engine::PointerEventData& eventData) {
  if (!PanDragsAllowed()) return;
  // A moving finger is a pan, never the start of a hold.
  isStartDrag = false;
  isHolding = false;
  panning_ = true;
  const engine::Camera* camera = engine::Camera::main();
  if (camera)
    cameraMove->updateStartMove(
        camera->ScreenToWorldPoint({eventData.pressPosition.x, eventData.pressPosition.y, 0}).xy());
}

void ItemsMove::OnDrag(const engine::PointerEventData& /*eventData*/) {
  if (panning_ && cameraMove) cameraMove->updateStayMove(PointerWorld());
}

void ItemsMove::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
  if (!panning_) return;
  panning_ = false;
  if (cameraMove) cameraMove->updateEndMove(PointerWorld(), true);
}

engine::Vec2 ItemsMove::PointerWorld() const {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vec2 screen = engine::Input::mousePosition();
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

void ItemsMove::Update() {
  if (!isMouseUp) WhileHeld();
}

void ItemsMove::WhileHeld() {
  if (!gameObject().CompareTag(MoveTag())) return;
  isMouseDrag = true;
  if (!isEdit || !cameraMove) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float viewportX = camera->WorldToViewportPoint(transform().position()).x;
  if (viewportX <= kEdgeLow)
    cameraMove->SetCameraMove(true, false);
  else if (viewportX >= kEdgeHigh)
    cameraMove->SetCameraMove(true, true);
  else
    cameraMove->SetCameraMove(false, false);
}

void ItemsMove::FixedUpdate() {
  const float now = engine::Time::time();
  if (isStartDrag && cityControlManager && !cityControlManager->isEditing) {
    startTime = now;
    isStartDrag = false;
    isHolding = true;
  }
  if (isHolding) {
    currTime = now;
    if (currTime - startTime > kHoldSeconds) BeginEdit();
  }
  if (isEdit && !isMouseUp && isMouseDrag && gameObject().CompareTag(MoveTag())) {
    const float x = std::clamp(PointerWorld().x, minX, maxX);
    transform().SetPosition({x, initPosition.y, initPosition.z});
  }
}

void ItemsMove::BeginEdit() {
  isHolding = false;
  isEdit = true;
  if (cityControlManager) {
    cityControlManager->isEditing = true;
    cityControlManager->targetObject = &gameObject();
    cityControlManager->ChangeLayer();
  }
  if (cameraMove) cameraMove->isEdit = true;
  ShowOverlay(true);
  if (cityControlManager) cityControlManager->AudioSfx(category, true);
  gameObject().SetTag(MoveTag());
  SetSortingLayer(kMovingLayer);
  SetTrigger(false);
  SetColor(kFree);
  if (auto* anim = GetComponent<CityAnimationControl>()) anim->CancelAnimation();
  if (cityControlManager && cityControlManager->isTutorial) {
    cityControlManager->tutorialProgress = 4;
    cityControlManager->TutorialProgress();
  }
  initPosition = transform().position();
}

bool ItemsMove::SameCategory(const engine::Collider2D& other, bool staticTag, bool moveTag) const {
  return (staticTag && other.CompareTag(StaticTag())) || (moveTag && other.CompareTag(MoveTag()));
}

void ItemsMove::OnTriggerEnter2D(engine::Collider2D& other) {
  if (category.empty() || !SameCategory(other, true, true)) return;
  isCollide = true;
  SetColor(kBlocked);
  if (gameObject().CompareTag(MoveTag())) ++numOfCollision;
}

void ItemsMove::OnTriggerExit2D(engine::Collider2D& other) {
  if (category.empty() || !SameCategory(other, true, true)) return;
  if (other.CompareTag(MoveTag())) {
    isCollide = false;
    SetColor(engine::Color::White());
  } else if (numOfCollision > 0 && --numOfCollision == 0) {
    isCollide = false;
    if (cityControlManager) cityControlManager->isTargetObjectCollide = false;
    SetColor(kFree);
    if (isEdit && !isMouseDrag) PutDown();
  }
  if (!isEdit) {
    SetColor(engine::Color::White());
    if (cityControlManager) cityControlManager->isTargetObjectCollide = false;
  }
}

void ItemsMove::SettleStatic() {
  gameObject().SetTag(StaticTag());
  SetColor(engine::Color::White());
  SetSortingLayer(kPlacedLayer);
  if (city_category::KeepsPosition(category)) SetTrigger(true);
}

void ItemsMove::ConfirmButton() {
  if (isCollide) {
    if (cityControlManager) cityControlManager->CannotPlaceSfx();
    return;
  }
  startTime = currTime = 0.0f;
  if (cityControlManager) {
    cityControlManager->AudioSfx("", false);
    cityControlManager->isBuying = false;
  }
  if (cameraMove) cameraMove->isEdit = false;
  if (priceCanvas) priceCanvas->SetActive(false);
  ShowOverlay(false);
  SettleStatic();
  initPosition = transform().position();
  if (auto parsed = city_category::Parse(gameObject().name())) category = parsed->category;
  StoreConfirmed();
  isEdit = false;
  isFirst = false;
  if (cityControlManager) {
    cityControlManager->isEditing = false;
    cityControlManager->targetObject = nullptr;
    cityControlManager->ChangeLayer();
  }
  TutorialAfterPlacing(true);
}

void ItemsMove::StoreConfirmed() {
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  const std::string& name = gameObject().name();
  const engine::Vec2 at = transform().position().xy();
  if (player) {
    if (city_category::KeepsPosition(category))
      city_record::SetPosition(*player, category, name, at);
    else
      city_record::AddOwned(*player, category, name);
  } else {
    engine::Log::Warning("City: no child is selected; the item is not recorded");
  }
  if (!city_category::KeepsPosition(category)) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
  }
  AnimateAfterMove(isFirst);
  if (!cityControlManager) return;
  if (isFirst) {
    cityControlManager->DeductCoin();
    cityControlManager->DeactiveSoldItems(category);
  } else {
    cityControlManager->UpdateMoney();
  }
}

void ItemsMove::AnimateAfterMove(bool first) {
  auto* anim = GetComponent<CityAnimationControl>();
  if (!anim) return;
  if (first)
    anim->FirstInitAnim();
  else
    anim->InitAnim();
}

void ItemsMove::CancelButton() {
  isEdit = false;
  if (cityControlManager) cityControlManager->AudioSfx("", false);
  if (cameraMove) cameraMove->isEdit = false;
  ShowOverlay(false);
  if (cityControlManager) {
    cityControlManager->isEditing = false;
    cityControlManager->targetObject = nullptr;
    cityControlManager->ChangeLayer();
  }
  // Back (or away) while still tagged as moving, so that a placed item it overlapped hears a
  // moving item leave and lets go of its overlap; retagged as placed only after that.
  transform().SetPosition(initPosition);
  const bool first = isFirst;
  if (first) {
    isFirst = false;
    gameObject().SetActive(false);
    if (cityControlManager) cityControlManager->isBuying = false;
  } else {
    EndContactsNow();
  }
  SettleStatic();
  if (!first) {
    if (auto* anim = GetComponent<CityAnimationControl>()) anim->InitAnim();
  }
  TutorialAfterPlacing(false);
}

void ItemsMove::EndContactsNow() {
  auto* box = GetComponent<engine::BoxCollider2D>();
  if (!box || !engine::Runtime::Exists()) return;
  // The place it went back to was free, so no contact of the old place is left; any real one
  // begins again at the next physics step.
  if (auto* physics = engine::Runtime::Current().FindSystem<engine::Physics2DSystem>())
    physics->EndContactsOf(*box);
}

void ItemsMove::TutorialAfterPlacing(bool confirmed) {
  CityControlManager* city = cityControlManager.get();
  if (!city || !city->isTutorial) return;
  if (city->tutorialProgress == 4) {
    city->tutorialProgress = 5;
  } else if (confirmed) {
    city->tutorialProgress = 3;
  } else {
    city->tutorialProgress = 2;
    city->OpenShop();
  }
  city->TutorialProgress();
}
