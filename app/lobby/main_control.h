#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/input/i_control_parent.h"
#include "app/root/marketplace_enum.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Sprite;
}  // namespace engine

class CentralControl;

// The lobby's controller: leaves for the games and the city, lets the child pick a clock face,
// and sends an adult through the parent gate to the settings or the more-apps store page. The
// game list's scroll position is remembered for the whole run of the app.
class MainControl : public engine::Component, public IControlParent {
 public:
  // What a passed parent gate opens.
  static constexpr std::int32_t kSettingsRequest = 0;
  static constexpr std::int32_t kMoreAppsRequest = 1;

  // The more-apps targets of this build: the maker's store pages.
  static constexpr std::string_view kMoreAppsAndroidPackage = "com.horlune.moreapps";
  static constexpr std::string_view kMoreAppsAmazonStoreId = "B0HORLUNE0";

  static constexpr std::string_view kCityScene = "City";
  static constexpr std::string_view kMatchScene = "DigitalToAnalog";
  static constexpr std::string_view kSettingScene = "SettingScene";
  static constexpr std::string_view kMatchDirectionKey = "DigitalToAnalog";

  // Scene settings.
  // Its child 0 shows the selected clock face.
  engine::Ref<engine::GameObject> changeClockButton;
  // Entry backgrounds: [0] not selected, [1] selected.
  std::array<std::shared_ptr<const engine::Sprite>, 2> changeClockSprite;
  // Its entries are the children of child 3 / child 0 / child 0.
  engine::Ref<engine::GameObject> changeClockPanel;
  std::int32_t totalClockCount = 0;
  std::int32_t currentState = kSettingsRequest;
  engine::Ref<engine::ScrollRect> gameSelectionScroll;

  // The game list's position when the lobby was last left for a game or the city; a new
  // runtime forgets it.
  static bool hasSavedScroll;
  static engine::Vec2 savedScrollPosition;

  // The store page that more-apps opens for the installing store.
  static std::string MoreAppsUrl(MarketplaceEnum store);
  // "ClockList/c<n>", the picture of clock face n (from 1).
  static std::string ClockPicturePath(std::int32_t n);

  void Start() override;

  // Button actions; each does nothing while coins count up on the badge.
  void LoadCityScene();
  // Opens the game scene named like the pressed button.
  void LoadTimeGames(const engine::Button& button);
  // The match game in direction 0 or 1, handed over in the preference "DigitalToAnalog".
  void LoadDigitaltoAnalog(std::int32_t index);
  // Makes clock face `index` (from 1) the selected child's and saves the child.
  void UpdateClockUI(std::int32_t index);
  void OpenChangeClockPanel();
  void CloseChangeClockPanel();
  void LoadSettingScene();
  void LoadMoreApps();

  // The parent gate passed: opens what `currentState` asked for.
  void updateActionParent() override;

 private:
  void StartSteps();
  // The image on the clock-face button's child 0; null when the scene lacks it.
  engine::Image* ClockFaceImage() const;
  void ShowClockFace(std::int32_t n);
  // The panel's entries' parent (child 3 / 0 / 0); null when the scene lacks it.
  engine::GameObject* ClockEntryList() const;
  void MarkClockEntries(std::int32_t n);
  void FindGameList();
  engine::Routine RestoreScroll();
  void SaveScroll();
  // False, logged, when this build has no such scene: the lobby then stays as it is.
  bool CanLeaveFor(std::string_view scene) const;
  void LeaveFor(std::string_view scene, bool isGame);
  void AskParentGate(std::int32_t request);
  void OpenMoreApps();
  void OpenSettings();
};
