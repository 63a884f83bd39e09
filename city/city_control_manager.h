#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/dusk_layers.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Image;
class ScrollRect;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine
class CameraMove;
class CityFirework;
class ItemsMove;

// The city's controller: the scene's start, the shop and its tabs, buying, the coins, the sound
// effects and fireworks, the clock with the day-and-night tint, the first-visit tutorial and the
// way back to the lobby. Placing items, the camera and the ambient movement are components of
// their own that read and set the public state here.
class CityControlManager : public engine::Component {
 public:
  static constexpr const char* kLobbyScene = "MainScene";
  static constexpr const char* kShopPanelChoicesKey = "ShopPanelChoices";
  static constexpr const char* kFirstTimeEnterCityKey = "FirstTimeEnterCity";
  static constexpr float kFireworkIdleSeconds = 60.0f;
  static constexpr float kFireworkChainSeconds = 0.2f;
  static constexpr float kCountDownStepSeconds = 0.025f;
  static constexpr float kHighlightSeconds = 0.2f;
  static constexpr float kHintStepSeconds = 0.3f;
  static constexpr float kMinimapHintRowDesignY = 560.0f;
  static constexpr float kAuthoredMinimapTopY = 834.0f;
  static constexpr float kSwipeHalfWidth = 150.0f;
  static constexpr float kSwipeStep = 0.05f;
  // Audio sources and clip slots.
  static constexpr int kPlaceSource = 0;
  static constexpr int kPurchaseSource = 1;
  static constexpr int kCoinSource = 2;
  static constexpr int kRefuseSource = 3;
  static constexpr int kConfirmClip = 0;
  static constexpr int kHousePickClip = 1;
  static constexpr int kHousePutClip = 2;
  static constexpr int kDecoPickClip = 3;
  static constexpr int kOtherPlaceClip = 4;
  static constexpr int kVehicleBoughtClip = 5;
  static constexpr int kHouseBoughtClip = 6;
  static constexpr int kDecoBoughtClip = 7;
  static constexpr int kCharBoughtClip = 8;
  static constexpr int kCoinsClip = 9;
  static constexpr int kRefuseClip = 10;
  static constexpr int kClipCount = 11;

  // Scene settings: the shop.
  engine::Ref<engine::GameObject> shop;
  std::vector<engine::Ref<engine::Button>> shopPanelChoices;
  std::vector<engine::Ref<engine::ScrollRect>> shopPanelScroll;
  std::vector<std::shared_ptr<const engine::Sprite>> panelImages;
  engine::Ref<engine::Button> closeShopButton;
  engine::Ref<engine::GameObject> insufficientCoinPanel;
  // The city.
  engine::Ref<engine::GameObject> houseParent;
  engine::Ref<engine::GameObject> decoParent;
  engine::Ref<engine::GameObject> charParent;
  engine::Ref<engine::GameObject> vehicleParent;
  engine::Ref<engine::GameObject> houseScrollListParent;
  engine::Ref<engine::GameObject> decoScrollListParent;
  engine::Ref<engine::GameObject> charScrollListParent;
  engine::Ref<engine::GameObject> vehicleScrollListParent;
  engine::Ref<engine::GameObject> miniMap;
  engine::Ref<CameraMove> cameraMove;
  // Coins.
  engine::Ref<engine::Text> coinTopText;
  engine::Ref<engine::Text> coinBottomText;
  engine::Ref<engine::Text> coinTopDeductText;
  engine::Ref<engine::Animator> coinTopDeductAnimator;
  // Sound.
  std::shared_ptr<const engine::AudioClip> backgroundMusic;
  std::vector<engine::Ref<engine::AudioSource>> sfxAudioSource;
  std::vector<std::shared_ptr<const engine::AudioClip>> sfxAudioClips;
  std::vector<engine::Ref<CityFirework>> fireworks;
  // Day and night: the sky and the tint, and the lit windows that glow at night.
  DuskLayers dusk;
  std::vector<engine::Ref<engine::SpriteRenderer>> nights;
  engine::Ref<engine::Text> timeText;
  // The tutorial.
  engine::Ref<engine::GameObject> tutorialPanel;
  std::vector<engine::Ref<engine::GameObject>> tutorialHighlight;
  engine::Ref<engine::Text> tutorialDialog;
  engine::Ref<engine::GameObject> tutorialCharacter;
  std::vector<engine::Ref<engine::GameObject>> tutorialHand;
  std::vector<engine::Ref<engine::GameObject>> handPointTo;

  // Run state. `totalCoin` is what the child owns: a confirmed purchase takes its price at once.
  // `shownCoin` is the number on the coin pill, which counts down to it.
  std::int32_t totalCoin = 0;
  std::int32_t shownCoin = 0;
  std::int32_t selectedChoices = 0;
  // The price of the card being bought.
  std::int32_t price_deduct = 0;
  // Coins the pill still has to count down.
  std::int32_t countDownLeft = 0;
  engine::Ref<engine::GameObject> purchaseItem;
  engine::Ref<ItemsMove> itemsMove;
  engine::Ref<engine::Image> highlight;
  bool isTutorial = false;
  std::int32_t tutorialProgress = 0;
  std::int32_t tutorialHandAnimationCount = 0;
  bool isBuying = false;
  bool isEditing = false;
  engine::Ref<engine::GameObject> targetObject;
  bool isTargetObjectCollide = false;
  std::int32_t firework_count = 0;
  std::int32_t hour = 0;
  std::int32_t min = 0;
  // The swipe hint of the tutorial.
  engine::Ref<engine::GameObject> _tutorialHand;
  engine::Vec3 hint4initPosition;
  engine::Vec3 hint4nextPosition1;
  engine::Vec3 hint4nextPosition2;
  float hintanimationCount = 0.0f;
  bool animDirect = true;

  void Start() override;

  // The shop.
  void OpenShop();
  void CloseShop();
  void UpdateSelectedPanelChoices(std::int32_t index);
  void PurchaseHouse(engine::GameObject* card);
  void CancelPurchase() { isBuying = false; }
  void isBuyingStop() { isBuying = false; }
  void CloseInsufficientCoinPanel();
  void backHome();
  // Called when a first placement is confirmed.
  void DeductCoin();
  void DeactiveSoldItems(std::string_view category);
  void ChangeLayer();
  void AudioSfx(std::string_view category, bool pick);
  void CannotPlaceSfx();
  void UpdateMoney();
  void LoadHouse();
  void LoadDeco();
  void LoadCharacter();
  void LoadVehicle();
  void RandomPlayFirework();
  void PlayFireworkAfterPurchased();
  // The clock text and the day-and-night layers, every second.
  void HandleClock();

  // The tutorial.
  void TutorialProgress();
  void HandPointing();
  void HandTapandHold();
  void HandScrollingLeft();
  void HandScrollingRight();
  void PinMinimapHighlightToTop();
  float MinimapHintRowY() const;
  // Where the tap-and-hold hand points: the house the child just placed, else the scene's point.
  engine::Vec3 HoldTarget() const;
  // The tutorial's card is out of reach (owned already, or not free): the child may close the
  // shop and go home instead of being held in a shop where only paying leads on.
  bool TutorialCardOutOfReach() const;

  // The card lists and city parents in category order: houses, decorations, characters,
  // vehicles.
  std::vector<engine::GameObject*> CityParents() const;
  engine::GameObject* ScrollListParent(std::string_view category) const;
  engine::GameObject* CityParent(std::string_view category) const;
  static std::int32_t CardPrice(const engine::GameObject& card);

 private:
  void StartMusic();
  void StartTutorialOrNot();
  void ShowOwnedItems();
  void ShowOwnedItem(engine::GameObject& item, std::string_view category);
  void SortSoldCards(std::string_view category);
  void ShowCoins(std::int32_t coins);
  void SaveCoins();
  void CountDownStep();
  void DeactiveHighlight();
  void SetCityShown(bool shown);
  void LockShop(bool locked);
  void SetCardLocked(engine::GameObject& card, bool locked);
  void PlayOneShot(int source, int clip);
  bool CameraInStartPhase() const;
  void SetLayerAlpha(const std::vector<engine::Ref<engine::SpriteRenderer>>& layer, float alpha);
  // Tutorial pieces.
  void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& objects, int shown);
  void ShowCharacter(bool shown, bool pose1, bool pose2);
  void SetDialog(const char* key);
  void SetCameraStartPhase(bool on);
  void StartPointing(int hand);
  void SwipeStep(bool left);
  void TutorialStep0();
  void TutorialStep1();
  void TutorialStep2();
  void TutorialStep3();
  void TutorialStep4();
  void TutorialStep5();
  void TutorialStep6();
  void TutorialStep7();
};
