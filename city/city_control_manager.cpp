#include "city/city_control_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_category.h"
#include "city/city_record.h"
#include "city/items_move.h"
#include "city/shop_card.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/player/game_user_manager.h"
#include "services/shell/game_shell.h"

namespace {
// Items only ever move sideways; a stored height far from the scene's is not the game's own.
constexpr float kMaxStoredHeightShift = 6.0f;
}  // namespace

std::vector<engine::GameObject*> CityControlManager::CityParents() const {
  return {houseParent.get(), decoParent.get(), charParent.get(), vehicleParent.get()};
}

engine::GameObject* CityControlManager::ScrollListParent(std::string_view category) const {
  if (category == city_category::kHouse) return houseScrollListParent.get();
  if (category == city_category::kDeco) return decoScrollListParent.get();
  if (category == city_category::kChar) return charScrollListParent.get();
  if (category == city_category::kVehicle) return vehicleScrollListParent.get();
  return nullptr;
}

engine::GameObject* CityControlManager::CityParent(std::string_view category) const {
  if (category == city_category::kHouse) return houseParent.get();
  if (category == city_category::kDeco) return decoParent.get();
  if (category == city_category::kChar) return charParent.get();
  if (category == city_category::kVehicle) return vehicleParent.get();
  return nullptr;
}

bool CityControlManager::CameraInStartPhase() const {
  return cameraMove && cameraMove->isStart;
}

void CityControlManager::Start() {
  try {
    selectedChoices = engine::Prefs::GetInt(kShopPanelChoicesKey, 0);
    StartMusic();
    UpdateSelectedPanelChoices(selectedChoices);
    if (GameShell* shell = GameShell::Current()) shell->SetSceneLabel(SceneLabelEnum::CITY);
    const PlayerProfile* player = GameUserManager::SelectedPlayer();
    totalCoin = player ? std::max(0, player->coinEarn) : 0;
    shownCoin = totalCoin;
    if (insufficientCoinPanel) insufficientCoinPanel->SetActive(false);
    if (shop) shop->SetActive(false);
    StartTutorialOrNot();
    HandleClock();
    LoadHouse();
    LoadDeco();
    LoadCharacter();
    LoadVehicle();
    ShowOwnedItems();
    ChangeLayer();
    ShowCoins(totalCoin);
    if (coinTopDeductText) coinTopDeductText->gameObject().SetActive(false);
    UpdateMoney();
    if (auto* texts = GetComponent<LanguageTranslation>()) texts->updateTranslation();
    Invoke(&CityControlManager::RandomPlayFirework, kFireworkIdleSeconds);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("City: the start did not finish: ") + error.what());
  }
  // Whatever happened above, the child is never left behind the loading overlay.
  if (GameShell* shell = GameShell::Current()) shell->InitLoading(false);
}

void CityControlManager::StartMusic() {
  if (GameShell* shell = GameShell::Current()) shell->PlaySceneMusic(backgroundMusic);
}

void CityControlManager::StartTutorialOrNot() {
  isTutorial = engine::Prefs::GetInt(kFirstTimeEnterCityKey, 0) == 0;
  if (isTutorial) {
    PinMinimapHighlightToTop();
    if (tutorialPanel) tutorialPanel->SetActive(true);
    TutorialProgress();
  } else if (tutorialPanel) {
    tutorialPanel->SetActive(false);
  }
}

void CityControlManager::ShowOwnedItems() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  for (const char* category : city_category::kWords) {
    for (engine::GameObject* item : shop_card::Children(CityParent(category)))
      if (city_record::Owns(*player, category, item->name())) ShowOwnedItem(*item, category);
  }
}

void CityControlManager::ShowOwnedItem(engine::GameObject& item, std::string_view category) {
  item.SetActive(true);
  if (item.childCount() > 0) item.GetChild(0)->SetActive(false);
  auto* mover = item.GetComponent<ItemsMove>();
  if (city_category::KeepsPosition(category)) {
    const PlayerProfile* player = GameUserManager::SelectedPlayer();
    if (auto at = city_record::Position(*player, category, item.name())) {
      // The record comes from a file: keep the item inside the town whatever it says.
      float x = at->x;
      if (mover)
        x = std::clamp(x, mover->curr_minX + ItemsMove::kEdgeInset,
                       mover->curr_maxX - ItemsMove::kEdgeInset);
      const engine::Vec3 scenePlace = item.transform().position();
      const float y =
          std::abs(at->y - scenePlace.y) <= kMaxStoredHeightShift ? at->y : scenePlace.y;
      item.transform().SetPosition({x, y, 0});
    }
    if (auto* box = item.GetComponent<engine::BoxCollider2D>()) box->isTrigger = true;
  } else if (auto* animator = item.GetComponent<engine::Animator>()) {
    animator->SetEnabled(true);
  }
  if (auto* anim = item.GetComponent<CityAnimationControl>()) anim->InitAnim();
  if (auto* sprite = item.GetComponent<engine::SpriteRenderer>()) {
    sprite->SetColor(engine::Color::White());
    sprite->SetSortingLayerName("Bottom");
  }
}

void CityControlManager::ChangeLayer() {
  for (engine::GameObject* parent : {houseParent.get(), decoParent.get()}) {
    for (engine::GameObject* item : shop_card::Children(parent)) {
      const bool takesInput = !targetObject || targetObject.get() == item;
      item->SetLayer(takesInput ? engine::kUiLayer : engine::kIgnoreRaycastLayer);
    }
  }
}

void CityControlManager::SetCityShown(bool shown) {
  for (engine::GameObject* parent : CityParents())
    if (parent) parent->SetActive(shown);
  if (miniMap) miniMap->SetActive(shown);
}

void CityControlManager::backHome() {
  if (CameraInStartPhase()) return;
  if (isTutorial && !TutorialCardOutOfReach()) return;
  if (cameraMove) cameraMove->SavePosition();
  if (GameShell* shell = GameShell::Current()) shell->PlayMainMusic();
  GameShell::LeaveFor(kLobbyScene, true);
}
