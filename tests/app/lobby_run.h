#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "services/shell/scene_label_enum.h"
#include "engine/core/math.h"
#include "engine/platform/app_info.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

namespace engine {
class GameObject;
class HeadlessBackend;
class ScrollRect;
}  // namespace engine

class CentralControl;
class MainControl;

namespace lobby_testing {

// What a lobby button may change; equal snapshots mean a press did nothing at all.
struct LobbyState {
  std::string scene;
  SceneLabelEnum label;
  int currentState;
  bool panelShown;
  int clockFace;
  bool matchDirectionStored;
  bool scrollSaved;
  bool badgeShown;
  engine::Vec3 badgePosition;
  int rootChildren;
  std::size_t linksOpened;
  bool operator==(const LobbyState&) const = default;
};
void PrintTo(const LobbyState& state, std::ostream* out);

// One run of the app for a lobby test: a headless 1920x1080 screen (one canvas unit per pixel),
// the app root made as the splash makes it, the real lobby scene, recorded links.
class LobbyRun {
 public:
  static constexpr int kCardCount = 9;

  LobbyRun();
  ~LobbyRun();

  // A bare scene under a real scene name, standing in for a game that is not built here.
  static void RegisterStandIn(const std::string& name);

  // Makes the app root (its wake-up step runs); the lobby is not loaded yet.
  void MakeRoot();
  // Loads the lobby and runs its first frame.
  void OpenLobby();
  void Boot() {
    MakeRoot();
    OpenLobby();
  }

  MainControl& control() const;
  CentralControl& root() const;
  engine::GameObject& Find(std::string_view path) const;
  engine::GameObject& Card(int index) const;
  engine::GameObject& ClockEntry(int face) const;
  engine::ScrollRect& gameList() const;
  // Scrolls the game list so that the card is fully on screen.
  void ScrollToShow(const engine::GameObject& card);
  engine::Vec2 ScreenCentre(const engine::GameObject& object) const;
  void Tap(const engine::GameObject& object);
  std::string ActiveScene() const;
  LobbyState State() const;

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer{test};
  engine::HeadlessBackend* backend = nullptr;
  std::vector<std::string> openedLinks;
  bool linksSucceed = true;

 private:
  engine::AppInfo::UrlOpener previousOpener_;
};

}  // namespace lobby_testing
