#include <map>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Each runtime registers the scenes and templates it uses, so tests never see each other's.
std::map<std::string, SceneManager::Builder, std::less<>>& SceneBuilders() {
  static ProcessLocal<std::map<std::string, SceneManager::Builder, std::less<>>> builders;
  return *builders;
}

std::map<std::string, Templates::Builder, std::less<>>& TemplateBuilders() {
  static ProcessLocal<std::map<std::string, Templates::Builder, std::less<>>> builders;
  return *builders;
}

Signal<Scene&>& SceneLoadedSignal() {
  static ProcessLocal<Signal<Scene&>> signal;
  return *signal;
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  SceneBuilders()[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) {
  return SceneBuilders().find(name) != SceneBuilders().end();
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Exists(name)) {
    Log::Error("Scene \"" + std::string(name) + "\" cannot be loaded: no such scene");
    return false;
  }
  Runtime::Current().pendingScene_ = std::string(name);
  return true;
}

Scene& SceneManager::GetActiveScene() {
  return *Runtime::Current().activeScene_;
}

Signal<Scene&>& SceneManager::sceneLoaded() {
  return SceneLoadedSignal();
}

void Runtime::LoadSceneNow(const std::string& name) {
  auto builder = SceneBuilders().find(name);
  if (builder == SceneBuilders().end()) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no such scene");
    return;
  }
  Lifecycle::DestroyScene(*activeScene_);
  activeScene_ = std::make_unique<Scene>(name);
  buildingScene_ = activeScene_.get();
  {
    ConstructionBatch batch;
    try {
      builder->second();
    } catch (const std::exception& e) {
      Log::Error("Building scene \"" + name + "\" failed: " + e.what());
    }
    buildingScene_ = nullptr;
  }
  SceneLoadedSignal().Emit(*activeScene_);
}

void Templates::Register(std::string path, Builder builder) {
  TemplateBuilders()[std::move(path)] = std::move(builder);
}

bool Templates::Exists(std::string_view path) {
  return TemplateBuilders().find(path) != TemplateBuilders().end();
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
  auto builder = TemplateBuilders().find(path);
  if (builder == TemplateBuilders().end()) {
    Log::Error("Template \"" + std::string(path) + "\" does not exist");
    return nullptr;
  }
  ConstructionBatch batch;
  return builder->second(parent);
}

}  // namespace engine
