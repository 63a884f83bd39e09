#include "support/city_run.h"

#include <chrono>
#include <memory>

#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "city/camera_move.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_scene.h"
#include "city/items_move.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"

namespace testing_support {

CityRun::CityRun(const Options& options) {
  engine::HeadlessOptions screen;
  screen.width = options.width;
  screen.height = options.height;
  backend = &engine::HeadlessBackend::Install(test.runtime(), screen);
  test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
  engine::Prefs::SetInt("Language", LanguageCatalog::ByCode(options.language).Index);
  if (!options.firstVisit) engine::Prefs::SetInt(CityControlManager::kFirstTimeEnterCityKey, 1);
  SetLocalTime(options.hour, options.minute);
  RegisterGameScenes();
  engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
  test.runtime().LoadSceneNow("Boot");
  GameUserManager::Player().coinEarn = options.coins;
}

void CityRun::SetLocalTime(int hour, int minute) {
  const auto midnight = std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}};
  test.clock().SetUtcNow(midnight + std::chrono::hours(hour) + std::chrono::minutes(minute));
  test.clock().SetLocalOffsetMinutes(0);
}

void CityRun::Enter() {
  CentralControl::Instance()->EnablePlayer(false);
  test.runtime().LoadSceneNow(kCitySceneName);
  test.Step();
  city_ = engine::GameObject::Find("CityControlManager")->GetComponent<CityControlManager>();
}

void CityRun::Leave() {
  city_->backHome();
  test.StepUntilScene(CityControlManager::kLobbyScene);
  city_ = nullptr;
}

CameraMove& CityRun::camera() const {
  return *city_->cameraMove.get();
}

engine::GameObject& CityRun::Item(const std::string& name) const {
  const auto parsed = city_category::Parse(name);
  return *city_->CityParent(parsed->category)->GetChild(parsed->index);
}

ItemsMove& CityRun::Mover(const std::string& name) const {
  return *Item(name).GetComponent<ItemsMove>();
}

engine::GameObject& CityRun::Card(const std::string& name) const {
  const auto parsed = city_category::Parse(name);
  return *city_->ScrollListParent(parsed->category)->FindChild(name);
}

engine::Vec2 CityRun::ScreenOf(engine::Vec3 world) {
  return engine::Camera::main()->WorldToScreenPoint(world).xy();
}

engine::Vec2 CityRun::ScreenOfUi(const engine::GameObject& object) {
  engine::Vec3 corners[4];
  object.transform().GetWorldCorners(corners);
  const engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
  return object.GetComponentInParent<engine::Canvas>()->rootCanvas()->WorldToScreen(middle);
}

void CityRun::TapUi(const engine::GameObject& object) {
  pointer.Tap(ScreenOfUi(object));
}

void CityRun::TapUi(const char* path) {
  TapUi(*engine::GameObject::Find(path));
}

void CityRun::Hold(const engine::GameObject& item, float seconds) {
  const engine::Vec2 at = ScreenOf(item.transform().position());
  pointer.Down(at);
  test.StepSeconds(seconds);
  pointer.Up(at);
}

void CityRun::DragBy(const std::string& name, float dx) {
  const engine::Vec3 start = Item(name).transform().position();
  pointer.Down(ScreenOf(start));
  for (int step = 1; step <= 8; ++step)
    pointer.Move(ScreenOf(start + engine::Vec3{dx * step / 8.0f, 0, 0}));
  test.Step(2);
  pointer.Up(ScreenOf(start + engine::Vec3{dx, 0, 0}));
  test.Step(2);
}

void CityRun::BuyAndConfirm(const std::string& name, float x) {
  city_->OpenShop();
  const auto parsed = city_category::Parse(name);
  for (int tab = 0; tab < 4; ++tab)
    if (city_category::kWords[tab] == parsed->category) city_->UpdateSelectedPanelChoices(tab);
  test.Step();
  city_->PurchaseHouse(&Card(name));
  test.Step();
  ItemsMove& mover = Mover(name);
  if (city_category::KeepsPosition(parsed->category)) {
    const engine::Vec3 at = mover.transform().position();
    mover.transform().SetPosition({x, at.y, at.z});
  }
  test.Step(2);
  mover.ConfirmButton();
  test.Step();
}

}  // namespace testing_support
