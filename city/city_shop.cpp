// The city's shop: its tabs, its cards (sold, locked for the tutorial) and buying.
#include <charconv>
#include <string>

#include "city/camera_move.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/items_move.h"
#include "city/shop_card.h"
#include "city/shop_card_row.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/text.h"
#include "services/player/game_user_manager.h"

namespace {
constexpr engine::Color kUnselectedTab{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

std::int32_t CityControlManager::CardPrice(const engine::GameObject& card) {
  const engine::Text* text = shop_card::PriceText(card);
  if (!text) return -1;
  const std::string& digits = text->text();
  std::int32_t price = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), price);
  if (error != std::errc() || end != digits.data() + digits.size() || price < 0) return -1;
  return price;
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
  for (engine::GameObject* card : shop_card::Children(list)) {
    if (!city_record::Owns(*player, category, card->name())) continue;
    shop_card::ShowSoldMark(*card);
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
  // Only a free card may hold the child in the shop: paying is never the only way on.
  return CardPrice(card) != 0;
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
  // Closed by the child while the tutorial offered a card out of reach: the tutorial points at
  // the shop button again instead of at a card that is no longer there.
  if (isTutorial && tutorialProgress == 2 && !isBuying) {
    CancelInvoke(&CityControlManager::HandPointing);
    tutorialHandAnimationCount = 0;
    tutorialProgress = 1;
    TutorialProgress();
  }
}

void CityControlManager::CloseInsufficientCoinPanel() {
  if (insufficientCoinPanel) insufficientCoinPanel->SetActive(false);
}

void CityControlManager::DeactiveHighlight() {
  CancelInvoke(&CityControlManager::DeactiveHighlight);
  if (highlight) highlight->SetEnabled(false);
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
  if (card->childCount() > shop_card::kHighlight) {
    highlight = card->GetChild(shop_card::kHighlight)->GetComponent<engine::Image>();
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

void CityControlManager::DeactiveSoldItems(std::string_view category) {
  engine::GameObject* list = ScrollListParent(category);
  engine::GameObject* card = purchaseItem.get();
  if (!list || !card || card->parent() != list) return;
  shop_card::ShowSoldMark(*card);
  if (auto* button = card->GetComponent<engine::Button>()) button->SetInteractable(false);
}
