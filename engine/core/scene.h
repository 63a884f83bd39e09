#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/signal.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Runtime;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Set once the scene is being torn down: whatever is created in it from then on goes with it.
  bool unloading_ = false;
};

// Scenes are built by C++ builder functions registered by name; there are no scene files.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void Register(std::string name, Builder builder);
  static bool Exists(std::string_view name);
  // Takes effect at the end of the frame. An unknown name is logged and changes nothing.
  static bool LoadScene(std::string_view name);
  static Scene& GetActiveScene();
  static Signal<Scene&>& sceneLoaded();
};

// Object templates ("prefabs"), built by functions registered by resource path.
class Templates {
 public:
  using Builder = std::function<GameObject*(GameObject* parent)>;

  static void Register(std::string path, Builder builder);
  static bool Exists(std::string_view path);
  // Builds the template under `parent`; Awake runs for the whole tree once it is built.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
};

}  // namespace engine
