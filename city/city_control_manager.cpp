#include "city/city_control_manager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_category.h"
#include "city/city_firework.h"
#include "city/city_record.h"
#include "city/coin_count_down.h"
#include "city/items_move.h"
#include "city/shop_card_row.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/player/game_user_manager.h"
#include "services/shell/game_shell.h"

namespace {

constexpr engine::Color kUnselectedTab{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kTooDear{1, 0, 0, 1};
constexpr int kCardHighlight = 0;
constexpr int kCardPriceHolder = 3;
constexpr int kCardPriceText = 1;
constexpr int kCardSoldMark = 4;

engine::Text* PriceTextOf(const engine::GameObject& card) {
  if (card.childCount() <= kCardPriceHolder) return nullptr;
  const engine::GameObject* holder = card.GetChild(kCardPriceHolder);
  if (holder->childCount() <= kCardPriceText) return nullptr;
  return holder->GetChild(kCardPriceText)->GetComponent<engine::Text>();
}

void ShowSoldMark(engine::GameObject& card) {
  if (card.childCount() <= kCardSoldMark) return;
  if (auto* mark = card.GetChild(kCardSoldMark)->GetComponent<engine::Image>())
    mark->SetEnabled(true);
}

std::vector<engine::GameObject*> ChildrenOf(const engine::GameObject* parent) {
  std::vector<engine::GameObject*> children;
  if (!parent) return children;
  for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i));
  return children;
}

}  // namespace

std::int32_t CityControlManager::CardPrice(const engine::GameObject& card) {
  const engine::Text* text = PriceTextOf(card);
  if (!text) return -1;
  const std::string& digits = text->text();
  std::int32_t price = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), price);
  if (error != std::errc() || end != digits.data() + digits.size() || price < 0) return -1;
  return price;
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

std::vector<engine::GameObject*> CityControlManager::CityParents() const {
  return {houseParent.get(), decoParent.get(), charParent.get(), vehicleParent.get()};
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

void CityControlManager::UpdateSelectedPanelChoices(std::int32_t index) {
  const auto tabs = static_cast<std::int32_t>(shopPanelChoices.size());
  engine::Prefs::SetInt(kShopPanelChoicesKey, index);
  // A stored tab beyond the shop's tabs opens the first one.
  selectedChoices = engine::Prefs::GetInt(kShopPanelChoicesKey, 0);
  if (selectedChoices < 0 || selectedChoices >= tabs) selectedChoices = 0;
  for (std::int32_t i = 0; i < tabs; ++i) {
    engine::Button* tab = shopPanelChoices[static_cast<std::size_t>(i)].get();
    if (!tab) continue;
    const bool selected = i == selectedChoices;
    if (auto* image = tab->GetComponent<engine::Image>(); image && panelImages.size() >= 2)
      image->SetSprite(panelImages[selected ? 0 : 1]);
    if (auto* audio = tab->GetComponent<engine::AudioSource>()) audio->SetEnabled(selected);
    if (tab->gameObject().childCount() > 0) {
      if (auto* icon = tab->gameObject().GetChild(0)->GetComponent<engine::Image>())
        icon->SetColor(selected ? engine::Color::White() : kUnselectedTab);
    }
    if (static_cast<std::size_t>(i) < shopPanelScroll.size() && shopPanelScroll[i])
      shopPanelScroll[i]->gameObject().SetActive(selected);
  }
}

void CityControlManager::SortSoldCards(std::string_view category) {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  engine::GameObject* list = ScrollListParent(category);
  if (!player || !list) return;
  for (engine::GameObject* card : ChildrenOf(list)) {
    if (!city_record::Owns(*player, category, card->name())) continue;
    ShowSoldMark(*card);
    if (auto* button = card->GetComponent<engine::Button>()) button->SetInteractable(false);
    card->transform().SetAsLastSibling();
  }
  if (auto* row = list->GetComponent<ShopCardRow>()) row->Arrange();
}

void CityControlManager::LoadHouse() {
  SortSoldCards(city_category::kHouse);
}
void CityControlManager::LoadDeco() {
  SortSoldCards(city_category::kDeco);
}
void CityControlManager::LoadCharacter() {
  SortSoldCards(city_category::kChar);
}
void CityControlManager::LoadVehicle() {
  SortSoldCards(city_category::kVehicle);
}

void CityControlManager::ShowOwnedItems() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  for (const char* category : city_category::kWords) {
    for (engine::GameObject* item : ChildrenOf(CityParent(category)))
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
      const float minX = mover ? mover->curr_minX + ItemsMove::kEdgeInset : -76.75f;
      const float maxX = mover ? mover->curr_maxX - ItemsMove::kEdgeInset : 76.75f;
      const engine::Vec3 scenePlace = item.transform().position();
      const float y = std::abs(at->y - scenePlace.y) <= 6.0f ? at->y : scenePlace.y;
      item.transform().SetPosition({std::clamp(at->x, minX, maxX), y, 0});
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
    for (engine::GameObject* item : ChildrenOf(parent)) {
      const bool takesInput = !targetObject || targetObject.get() == item;
      item->SetLayer(takesInput ? engine::kUiLayer : engine::kIgnoreRaycastLayer);
    }
  }
}

void CityControlManager::ShowCoins(std::int32_t coins) {
  if (coinTopText) coinTopText->SetText(std::to_string(coins));
  if (coinBottomText) coinBottomText->SetText(std::to_string(coins));
}

void CityControlManager::SaveCoins() {
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  player->coinEarn = totalCoin;
  try {
    GameUserManager::SaveUserData([](bool) {});
  } catch (const std::exception& error) {
    // The record stays in memory and goes out with the next save that works.
    engine::Log::Warning(std::string("City: the profiles were not saved: ") + error.what());
  }
}

void CityControlManager::UpdateMoney() {
  shownCoin = totalCoin;
  ShowCoins(totalCoin);
  SaveCoins();
  for (const char* category : {city_category::kChar, city_category::kDeco,
                               city_category::kVehicle, city_category::kHouse}) {
    for (engine::GameObject* card : ChildrenOf(ScrollListParent(category))) {
      if (engine::Text* price = PriceTextOf(*card))
        price->SetColor(totalCoin < CardPrice(*card) ? kTooDear : engine::Color::White());
    }
  }
}

void CityControlManager::SetCityShown(bool shown) {
  for (engine::GameObject* parent : CityParents())
    if (parent) parent->SetActive(shown);
  if (miniMap) miniMap->SetActive(shown);
}

void CityControlManager::SetCardLocked(engine::GameObject& card, bool locked) {
  auto* button = card.GetComponent<engine::Button>();
  if (!button) return;
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  const auto parsed = city_category::Parse(card.name());
  const bool owned = player && parsed && city_record::Owns(*player, parsed->category, card.name());
  button->SetEnabled(!locked);
  button->SetInteractable(!locked && !owned);
}

void CityControlManager::LockShop(bool locked) {
  for (auto& tab : shopPanelChoices) {
    if (!tab) continue;
    tab->SetInteractable(!locked);
    tab->SetEnabled(!locked);
  }
  for (auto& scroll : shopPanelScroll)
    if (scroll) scroll->SetHorizontal(!locked);
  if (closeShopButton) {
    // A tutorial card the child cannot take must not hold the child in the shop.
    const bool closable = !locked || TutorialCardOutOfReach();
    closeShopButton->SetInteractable(closable);
    closeShopButton->SetEnabled(closable);
  }
  if (shopPanelScroll.empty() || !shopPanelScroll[0]) return;
  engine::Transform* list = shopPanelScroll[0]->transform().Find("Viewport/Content");
  if (!list) return;
  for (int i = 0; i < list->childCount(); ++i)
    SetCardLocked(list->GetChild(i)->gameObject(), locked && i > 0);
}

bool CityControlManager::TutorialCardOutOfReach() const {
  if (!isTutorial || shopPanelScroll.empty() || !shopPanelScroll[0]) return false;
  engine::Transform* list = shopPanelScroll[0]->transform().Find("Viewport/Content");
  if (!list || list->childCount() == 0) return true;
  const engine::GameObject& card = list->GetChild(0)->gameObject();
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  const auto parsed = city_category::Parse(card.name());
  if (!player || !parsed || city_record::Owns(*player, parsed->category, card.name())) return true;
  const std::int32_t price = CardPrice(card);
  return price < 0 || price > totalCoin;
}

void CityControlManager::OpenShop() {
  if (isTutorial && tutorialProgress <= 2) {
    tutorialHandAnimationCount = 0;
    tutorialProgress = 2;
    CancelInvoke(&CityControlManager::HandPointing);
    TutorialProgress();
    SetCityShown(false);
    if (shop) shop->SetActive(true);
    LockShop(true);
    return;
  }
  if (isTutorial && tutorialProgress <= 7) return;
  if (!CameraInStartPhase() && !isBuying) {
    SetCityShown(false);
    if (cameraMove) cameraMove->SetEnabled(false);
    if (shop) shop->SetActive(true);
  }
  LockShop(false);
}

void CityControlManager::CloseShop() {
  SetCityShown(true);
  if (cameraMove) cameraMove->SetEnabled(true);
  if (shop) shop->SetActive(false);
}

void CityControlManager::CloseInsufficientCoinPanel() {
  if (insufficientCoinPanel) insufficientCoinPanel->SetActive(false);
}

void CityControlManager::DeactiveHighlight() {
  CancelInvoke(&CityControlManager::DeactiveHighlight);
  if (highlight) highlight->SetEnabled(false);
}

void CityControlManager::PlayOneShot(int source, int clip) {
  if (static_cast<std::size_t>(source) >= sfxAudioSource.size() ||
      static_cast<std::size_t>(clip) >= sfxAudioClips.size())
    return;
  if (engine::AudioSource* audio = sfxAudioSource[static_cast<std::size_t>(source)].get())
    audio->PlayOneShot(sfxAudioClips[static_cast<std::size_t>(clip)]);
}

void CityControlManager::PurchaseHouse(engine::GameObject* card) {
  if (!card || isBuying || CameraInStartPhase()) return;
  const auto parsed = city_category::Parse(card->name());
  engine::GameObject* parent = parsed ? CityParent(parsed->category) : nullptr;
  const std::int32_t price = CardPrice(*card);
  if (!parent || parsed->index >= parent->childCount() || price < 0) {
    engine::Log::Warning("City: a shop card names no item of the town: " + card->name());
    return;
  }
  isBuying = true;
  if (card->childCount() > kCardHighlight) {
    highlight = card->GetChild(kCardHighlight)->GetComponent<engine::Image>();
    if (highlight) highlight->SetEnabled(true);
    Invoke(&CityControlManager::DeactiveHighlight, kHighlightSeconds);
  }
  purchaseItem = card;
  price_deduct = price;
  if (totalCoin < price) {
    isBuying = false;
    if (insufficientCoinPanel) {
      insufficientCoinPanel->SetActive(true);
      if (auto* audio = insufficientCoinPanel->GetComponent<engine::AudioSource>()) audio->Play();
    }
    return;
  }
  engine::GameObject* item = parent->GetChild(parsed->index);
  item->SetActive(true);
  itemsMove = item->GetComponent<ItemsMove>();
  if (itemsMove) {
    if (city_category::KeepsPosition(parsed->category))
      itemsMove->FirstPurchaseInEditMode(price, parsed->category);
    else
      itemsMove->FirstPurchase(price, parsed->category);
  }
  const std::string& category = parsed->category;
  const int clip = category == city_category::kHouse  ? kHouseBoughtClip
                   : category == city_category::kDeco ? kDecoBoughtClip
                   : category == city_category::kChar ? kCharBoughtClip
                                                      : kVehicleBoughtClip;
  PlayOneShot(kPurchaseSource, clip);
  CloseShop();
  if (isTutorial && tutorialPanel) tutorialPanel->SetActive(false);
}

void CityControlManager::DeductCoin() {
  const std::int32_t price = std::clamp(price_deduct, 0, totalCoin);
  // The coins are the child's no longer from this moment on; the pill only catches up.
  totalCoin -= price;
  countDownLeft += price;
  SaveCoins();
  if (coinTopDeductText) {
    coinTopDeductText->SetText("-" + std::to_string(price));
    coinTopDeductText->gameObject().SetActive(true);
  }
  if (coinTopDeductAnimator) {
    coinTopDeductAnimator->SetEnabled(true);
    coinTopDeductAnimator->Play("Rise");
  }
  PlayFireworkAfterPurchased();
  if (static_cast<std::size_t>(kCoinSource) < sfxAudioSource.size() &&
      sfxAudioSource[kCoinSource] && sfxAudioClips.size() > kCoinsClip) {
    sfxAudioSource[kCoinSource]->clip = sfxAudioClips[kCoinsClip];
    sfxAudioSource[kCoinSource]->Play();
  }
  CountDownStep();
}

void CityControlManager::CountDownStep() {
  CancelInvoke(&CityControlManager::CountDownStep);
  const std::int32_t step = CoinCountDownStep(countDownLeft);
  shownCoin -= step;
  countDownLeft -= step;
  if (coinTopText) coinTopText->SetText(std::to_string(shownCoin));
  if (countDownLeft >= 1) {
    Invoke(&CityControlManager::CountDownStep, kCountDownStepSeconds);
    return;
  }
  if (coinTopDeductAnimator) coinTopDeductAnimator->SetEnabled(false);
  if (coinTopDeductText) coinTopDeductText->gameObject().SetActive(false);
  UpdateMoney();
}

void CityControlManager::DeactiveSoldItems(std::string_view category) {
  engine::GameObject* list = ScrollListParent(category);
  engine::GameObject* card = purchaseItem.get();
  if (!list || !card || card->parent() != list) return;
  ShowSoldMark(*card);
  if (auto* button = card->GetComponent<engine::Button>()) button->SetInteractable(false);
}

void CityControlManager::AudioSfx(std::string_view category, bool pick) {
  int clip = kOtherPlaceClip;
  if (category.empty())
    clip = kConfirmClip;
  else if (category == city_category::kHouse)
    clip = pick ? kHousePickClip : kHousePutClip;
  else if (category == city_category::kDeco && pick)
    clip = kDecoPickClip;
  PlayOneShot(kPlaceSource, clip);
}

void CityControlManager::CannotPlaceSfx() {
  PlayOneShot(kRefuseSource, kRefuseClip);
}

void CityControlManager::PlayFireworkAfterPurchased() {
  if (firework_count >= static_cast<std::int32_t>(fireworks.size())) {
    firework_count = 0;
    return;
  }
  CityFirework* firework = fireworks[static_cast<std::size_t>(firework_count)].get();
  const engine::Camera* camera = engine::Camera::main();
  if (firework && camera) {
    if (firework->isPlaying()) firework->Stop();
    const engine::Vec3 view = camera->transform().position();
    firework->transform().SetPosition({view.x + engine::Random::Range(-2.0f, 3.0f), view.y + 2, 0});
    firework->Play();
  }
  Invoke(&CityControlManager::PlayFireworkAfterPurchased, kFireworkChainSeconds);
  ++firework_count;
}

void CityControlManager::RandomPlayFirework() {
  if (!fireworks.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(fireworks.size()));
    CityFirework* firework = fireworks[static_cast<std::size_t>(pick)].get();
    if (firework && !firework->isPlaying()) firework->Play();
  }
  Invoke(&CityControlManager::RandomPlayFirework, kFireworkIdleSeconds);
}

void CityControlManager::backHome() {
  if (CameraInStartPhase()) return;
  if (isTutorial && !TutorialCardOutOfReach()) return;
  if (cameraMove) cameraMove->SavePosition();
  if (GameShell* shell = GameShell::Current()) shell->PlayMainMusic();
  GameShell::LeaveFor(kLobbyScene, true);
}
