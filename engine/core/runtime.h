#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/runtime_system.h"
#include "engine/core/scene.h"

namespace engine {

struct RuntimeOptions {
  std::shared_ptr<Clock> clock;  // the system clock when empty
  std::optional<std::uint32_t> randomSeed;
  int screenWidth = 1600;
  int screenHeight = 900;
  float fixedDeltaTime = 0.02f;
};

// The main loop and the owner of every scene, object, delayed call and routine. One exists at a
// time; creating one resets the process-wide state of the game.
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool Exists();

  // Runs one frame that lasted `deltaSeconds`.
  void Step(float deltaSeconds);
  // Loads a scene now, outside any frame (start-up and tests).
  void LoadSceneNow(const std::string& name);

  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_)
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    return nullptr;
  }

  // Every live component of the loaded scenes in hierarchy order, kept objects first.
  std::vector<Ref<Component>> AllComponents() const;
  Scene& keptScene() const { return *keptScene_; }
  Scene& activeScene() const { return *activeScene_; }
  const Clock& clock() const { return *clock_; }
  std::shared_ptr<Clock> sharedClock() const { return clock_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Templates;
  friend class Lifecycle;
  friend class Time;
  friend class Screen;
  friend class ConstructionBatch;

  struct Invocation {
    Ref<Component> target;
    InvokeKey key;
    double due;
    std::uint64_t sequence;
    int frameAdded;
    std::function<void()> call;
  };
  struct RunningRoutine {
    std::uint64_t id;
    Ref<Component> owner;
    std::coroutine_handle<Routine::promise_type> handle;
    std::shared_ptr<RoutineState> state;
  };

  void SendToAwake(const char* what, const std::function<void(Component&)>& send, bool onlyActive);
  void StartPending();
  // `what` names the callback in the log when it fails.
  void CallOnAll(void (Component::*callback)(), const char* what);
  void RunInvocations();
  void RunRoutines();
  void EndOfFrame();
  void LoadScenePending();
  void DestroyRoutinesOf(const Component* owner);
  void StopRoutine(std::uint64_t id);
  Scene& SceneForNewRoots();
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  std::shared_ptr<Clock> clock_;
  float fixedDeltaTime_;
  float fixedAccumulator_ = 0.0f;

  std::unique_ptr<Scene> keptScene_;
  std::unique_ptr<Scene> activeScene_;
  Scene* buildingScene_ = nullptr;
  std::optional<std::string> pendingScene_;

  int batchDepth_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;

  std::vector<Invocation> invocations_;
  std::uint64_t nextSequence_ = 1;
  std::vector<RunningRoutine> routines_;
  std::uint64_t nextRoutineId_ = 1;

  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  bool quitRequested_ = false;

  // Frame time.
  int frameCount_ = 0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float smoothDeltaTime_ = 1.0f / 60.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  int screenWidth_;
  int screenHeight_;
};

// Defers Awake of everything built while it lives, so that a scene or template is complete before
// any of its components wakes.
class ConstructionBatch {
 public:
  ConstructionBatch() { Runtime::Current().BeginBatch(); }
  ~ConstructionBatch() { Runtime::Current().EndBatch(); }
  ConstructionBatch(const ConstructionBatch&) = delete;
  ConstructionBatch& operator=(const ConstructionBatch&) = delete;
};

}  // namespace engine
