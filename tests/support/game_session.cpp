#include "support/game_session.h"

#include <gtest/gtest.h>

#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"

namespace testing_support {

GameSession::GameSession(ClockMode mode, std::int32_t level, const char* language,
                         std::uint32_t seed, engine::HeadlessOptions screen)
    : test(seed), pointer(test) {
  backend = &engine::HeadlessBackend::Install(test.runtime(), screen);
  test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
  engine::Platform::SetAnalytics(analytics);
  engine::Prefs::SetInt("Language", LanguageCatalog::ByCode(language).Index);
  RegisterGameScenes();
  engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
  test.runtime().LoadSceneNow("Boot");
  GameUserManager::Player().clockMode = static_cast<std::int32_t>(mode);
  GameUserManager::Player().clockLevel = level;
  CommonUsed::loadTimeAudio();
}

void GameSession::Open(const std::string& scene) {
  CentralControl::Instance()->EnablePlayer(false);
  test.runtime().LoadSceneNow(scene);
  test.Step();
}

engine::Vec2 GameSession::ScreenOf(engine::Vec3 world) const {
  return engine::Camera::main()->WorldToScreenPoint(world).xy();
}

engine::Vec2 GameSession::ScreenOf(const engine::GameObject& uiObject) const {
  engine::Vec3 corners[4];
  uiObject.transform().GetWorldCorners(corners);
  return ScreenOf((corners[0] + corners[2]) * 0.5f);
}

void GameSession::Tap(const char* path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  ASSERT_NE(object, nullptr) << path;
  pointer.Tap(ScreenOf(*object));
}

float GameSession::PixelsPerWorldUnit() const {
  return static_cast<float>(engine::Screen::height()) /
         (2.0f * engine::Camera::main()->orthographicSize());
}

}  // namespace testing_support
