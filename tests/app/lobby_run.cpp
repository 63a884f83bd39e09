#include "lobby_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/anim/general_animation_scripts.h"
#include "app/loading/loading_scene.h"
#include "app/lobby/main_control.h"
#include "app/lobby/main_scene.h"
#include "services/player/game_user_manager.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/scroll_rect.h"

namespace lobby_testing {
namespace {

constexpr const char* kRootScene = "LobbyTestRoot";

}  // namespace

void PrintTo(const LobbyState& s, std::ostream* out) {
  *out << "{scene " << s.scene << ", label " << static_cast<int>(s.label) << ", currentState "
       << s.currentState << ", panel " << s.panelShown << ", clock " << s.clockFace
       << ", match stored " << s.matchDirectionStored << ", scroll saved " << s.scrollSaved
       << ", badge " << s.badgeShown << " at (" << s.badgePosition.x << ", " << s.badgePosition.y
       << "), root children " << s.rootChildren << ", links " << s.linksOpened << "}";
}

LobbyRun::LobbyRun() {
  backend = &engine::HeadlessBackend::Install(test.runtime(), {1920, 1080});
  engine::SceneManager::Register(kRootScene, [] { BuildCentralControl(); });
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  RegisterLoadingScene();
  previousOpener_ = engine::AppInfo::SetUrlOpener([this](const std::string& url) {
    openedLinks.push_back(url);
    return linksSucceed;
  });
}

LobbyRun::~LobbyRun() {
  engine::AppInfo::SetUrlOpener(std::move(previousOpener_));
}

void LobbyRun::RegisterStandIn(const std::string& name) {
  engine::SceneManager::Register(name, [name] { engine::GameObject::Create(name + "StandIn"); });
}

void LobbyRun::MakeRoot() {
  test.runtime().LoadSceneNow(kRootScene);
  // The badge slides as one piece here, so a test can see where the lobby sent it.
  engine::GameObject* badge = CentralControl::playerProfile.get();
  badge->GetComponent<GeneralAnimationScripts>()->movableParts = {badge};
}

void LobbyRun::OpenLobby() {
  test.runtime().LoadSceneNow(kMainSceneName);
  test.Step();
}

MainControl& LobbyRun::control() const {
  return *Find("MainControl").GetComponent<MainControl>();
}

CentralControl& LobbyRun::root() const {
  CentralControl* root = CentralControl::Instance();
  if (!root) throw std::logic_error("no app root");
  return *root;
}

engine::GameObject& LobbyRun::Find(std::string_view path) const {
  engine::GameObject* found = engine::GameObject::Find(path);
  if (!found) throw std::logic_error("no active object " + std::string(path));
  return *found;
}

engine::GameObject& LobbyRun::Card(int index) const {
  return *Find("Canvas/Scroll View/Content").GetChild(index);
}

engine::GameObject& LobbyRun::ClockEntry(int face) const {
  return Find("Canvas/ChangeClockPanel/ClockScroll/Viewport/Content/Clock" + std::to_string(face));
}

engine::ScrollRect& LobbyRun::gameList() const {
  return *Find("Canvas/Scroll View").GetComponent<engine::ScrollRect>();
}

void LobbyRun::ScrollToShow(const engine::GameObject& card) {
  engine::ScrollRect& list = gameList();
  const float view = list.transform().rect().width;
  const float content = list.content()->transform().rect().width;
  const float centre = card.transform().anchoredPosition().x;
  list.SetHorizontalNormalizedPosition(
      std::clamp((centre - view / 2) / (content - view), 0.0f, 1.0f));
}

engine::Vec2 LobbyRun::ScreenCentre(const engine::GameObject& object) const {
  engine::Vec3 corners[4];
  object.transform().GetWorldCorners(corners);
  const engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
  return object.GetComponentInParent<engine::Canvas>()->rootCanvas()->WorldToScreen(middle);
}

void LobbyRun::Tap(const engine::GameObject& object) {
  pointer.Tap(ScreenCentre(object));
}

std::string LobbyRun::ActiveScene() const {
  return engine::SceneManager::GetActiveScene().name();
}

LobbyState LobbyRun::State() const {
  CentralControl& app = root();
  MainControl* lobby = nullptr;
  if (engine::GameObject* object = engine::GameObject::Find("MainControl"))
    lobby = object->GetComponent<MainControl>();
  engine::GameObject* badge = CentralControl::playerProfile.get();
  return {ActiveScene(),
          app.SceneLabel,
          lobby ? lobby->currentState : -1,
          lobby && lobby->changeClockPanel && lobby->changeClockPanel->activeSelf(),
          GameUserManager::Player().clockUI,
          engine::Prefs::HasKey(MainControl::kMatchDirectionKey),
          MainControl::hasSavedScroll,
          badge && badge->activeSelf(),
          badge ? badge->transform().localPosition() : engine::Vec3{},
          app.transform().childCount(),
          openedLinks.size()};
}

}  // namespace lobby_testing
