#include "reward_run.h"

#include <fstream>
#include <stdexcept>

#include "services/player/game_user_manager.h"
#include "services/player/profile_file.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"

namespace reward_testing {
namespace {

constexpr const char* kStandInScene = "RewardTestScene";

void BuildStandInScene() {
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->AddComponent<engine::Camera>();
  BuildCentralControl();
}

}  // namespace

RewardRun::RewardRun() {
  backend = &engine::HeadlessBackend::Install(test.runtime(), {1920, 1080});
  engine::Platform::SetNotifications(reminders);
  engine::SceneManager::Register(kStandInScene, BuildStandInScene);
}

RewardRun::~RewardRun() {
  engine::Platform::SetNotifications(nullptr);
}

void RewardRun::Boot() {
  test.runtime().LoadSceneNow(kStandInScene);
  test.Step();
}

CentralControl& RewardRun::root() const {
  CentralControl* root = CentralControl::Instance();
  if (!root) throw std::logic_error("no app root");
  return *root;
}

RewardControl& RewardRun::meter() const {
  RewardControl* meter = root().Reward();
  if (!meter) throw std::logic_error("the app root has no gift meter");
  return *meter;
}

PlayerProfile& RewardRun::child() const {
  return GameUserManager::Player();
}

PlayerProfile RewardRun::SavedChild() const {
  ProfileFile::Contents saved =
      ProfileFile::Read(engine::FileSystem::Default(), ProfileFile::Path());
  for (const PlayerProfile& player : *saved.user.players)
    if (player.profileID == child().profileID) return player;
  throw std::logic_error("the selected child is not in the profile file");
}

engine::GameObject& RewardRun::Part(const std::string& path) const {
  engine::Transform* found = root().transform().Find(path);
  if (!found) throw std::logic_error("the app root has no " + path);
  return found->gameObject();
}

void RewardRun::Tap(const engine::GameObject& object) {
  engine::Vec3 corners[4];
  object.transform().GetWorldCorners(corners);
  engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
  pointer.Tap(object.GetComponentInParent<engine::Canvas>()->rootCanvas()->WorldToScreen(middle));
}

void RewardRun::BreakProfileFolder() const {
  std::filesystem::path folder = ProfileFile::Folder();
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "not a folder";
}

}  // namespace reward_testing
