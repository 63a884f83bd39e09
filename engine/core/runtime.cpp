#include "engine/core/runtime.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"

namespace engine {
namespace {

Runtime* current = nullptr;
constexpr double kDueEpsilon = 1e-6;

void CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) {
  for (const auto& c : object.components()) out.emplace_back(c.get());
  for (const auto& child : object.children()) CollectComponents(*child, out);
}

void DrainMainThreadQueue() {
  // A failing item is reported and dropped; the rest still run this frame.
  while (true) {
    try {
      MainThreadQueue::Drain();
      return;
    } catch (const std::exception& e) {
      Log::Error(std::string("Main-thread work failed: ") + e.what());
    }
  }
}

std::string DescribeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : clock_(options.clock ? options.clock : std::make_shared<SystemClock>()),
      fixedDeltaTime_(options.fixedDeltaTime),
      keptScene_(std::make_unique<Scene>("DontDestroyOnLoad")),
      activeScene_(std::make_unique<Scene>("")),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
  if (current) throw std::logic_error("only one Runtime may exist at a time");
  current = this;
  Clocks::Install(clock_);
  ProcessState::ResetAll();
  Random::InitState(options.randomSeed ? *options.randomSeed : std::random_device{}());
}

Runtime::~Runtime() {
  // Tear the scenes down with full callbacks while the runtime is still current.
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) Lifecycle::DestroyScene(*scene);
  for (auto& routine : routines_) routine.handle.destroy();
  routines_.clear();
  activeScene_.reset();
  keptScene_.reset();
  systems_.clear();
  invocations_.clear();
  current = nullptr;
  Clocks::Install(nullptr);
}

Runtime& Runtime::Current() {
  if (!current) throw std::logic_error("no Runtime exists");
  return *current;
}

bool Runtime::Exists() {
  return current != nullptr;
}

Scene& Runtime::SceneForNewRoots() {
  return buildingScene_ ? *buildingScene_ : *activeScene_;
}

void Runtime::EndBatch() {
  if (--batchDepth_ > 0) return;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (auto& c : pending)
    if (c) Lifecycle::Wake(*c);
}

std::vector<Ref<Component>> Runtime::AllComponents() const {
  std::vector<Ref<Component>> all;
  for (Scene* scene : {keptScene_.get(), activeScene_.get()}) {
    std::vector<GameObject*> roots;
    for (const auto& root : scene->roots_) roots.push_back(root.get());
    for (GameObject* root : roots) CollectComponents(*root, all);
  }
  return all;
}

void Runtime::StartPending() {
  for (auto& ref : AllComponents()) {
    Component* c = ref.get();
    if (!c || c->started_ || !c->enableCalled_ || c->destroyPending_) continue;
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Lifecycle::SafeCall(*c, &Component::Start, "Start");
  }
}

void Runtime::CallOnAll(void (Component::*callback)(), const char* what) {
  for (auto& ref : AllComponents()) {
    Component* c = ref.get();
    if (c && c->started_ && c->isActiveAndEnabled()) Lifecycle::SafeCall(*c, callback, what);
  }
}

void Runtime::RunInvocations() {
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& i : invocations_)
    if (i.frameAdded < frameCount_ && i.due <= time_ + kDueEpsilon)
      due.push_back({i.due, i.sequence});
  std::sort(due.begin(), due.end());
  for (const auto& [when, sequence] : due) {
    // A call earlier in this batch may have cancelled this one.
    auto it = std::find_if(invocations_.begin(), invocations_.end(),
                           [&](const Invocation& i) { return i.sequence == sequence; });
    if (it == invocations_.end()) continue;
    Invocation call = std::move(*it);
    invocations_.erase(it);
    Component* target = call.target.get();
    if (!target) continue;
    try {
      call.call();
    } catch (const std::exception& e) {
      Log::Error("Delayed call of \"" + target->name() + "\" failed: " + e.what());
    }
  }
  std::erase_if(invocations_, [](const Invocation& i) { return !i.target; });
}

void Runtime::RunRoutines() {
  std::vector<std::uint64_t> ids;
  for (const auto& r : routines_) ids.push_back(r.id);
  for (std::uint64_t id : ids) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RunningRoutine& r) { return r.id == id; });
    if (it == routines_.end()) continue;
    Component* owner = it->owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      StopRoutine(id);
      continue;
    }
    auto state = it->state;
    if (state->ready && !state->ready()) continue;
    state->ready = nullptr;
    state->leaf.resume();
    if (state->finished) StopRoutine(id);
  }
}

void Runtime::StopRoutine(std::uint64_t id) {
  auto it = std::find_if(routines_.begin(), routines_.end(),
                         [&](const RunningRoutine& r) { return r.id == id; });
  if (it == routines_.end()) return;
  auto handle = it->handle;
  Ref<Component> owner = it->owner;
  routines_.erase(it);
  if (handle.promise().error) {
    std::string who = owner ? owner->name() : std::string("a destroyed object");
    Log::Error("Routine of \"" + who + "\" failed: " + DescribeError(handle.promise().error));
  }
  handle.destroy();
}

void Runtime::DestroyRoutinesOf(const Component* owner) {
  std::vector<std::uint64_t> ids;
  for (const auto& r : routines_)
    if (!r.owner || r.owner.get() == owner) ids.push_back(r.id);
  for (auto id : ids) StopRoutine(id);
}

void Runtime::Step(float deltaSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = deltaSeconds;
  deltaTime_ = deltaSeconds * timeScale_;
  smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.2f;
  time_ += deltaTime_;
  unscaledTime_ += deltaSeconds;

  DrainMainThreadQueue();
  for (auto& s : systems_) s->EarlyUpdate();
  // The window was closed with this frame's events: nothing of the frame would be seen, and the
  // game's quit handlers come next.
  if (quitRequested_) return;
  StartPending();
  fixedAccumulator_ += deltaTime_;
  while (fixedAccumulator_ >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    CallOnAll(&Component::FixedUpdate, "FixedUpdate");
    for (auto& s : systems_) s->FixedStep(fixedDeltaTime_);
  }
  CallOnAll(&Component::Update, "Update");
  RunInvocations();
  RunRoutines();
  CallOnAll(&Component::LateUpdate, "LateUpdate");
  for (auto& s : systems_) s->PostLateUpdate();
  EndOfFrame();
  for (auto& s : systems_) s->EndFrame();
}

void Runtime::EndOfFrame() {
  auto components = std::move(pendingDestroyComponents_);
  pendingDestroyComponents_.clear();
  for (auto& ref : components) {
    Component* c = ref.get();
    if (!c) continue;
    Lifecycle::DestroyNow(*c);
    c->gameObject().RemoveComponent(c);
  }
  auto objects = std::move(pendingDestroyObjects_);
  pendingDestroyObjects_.clear();
  for (auto& ref : objects) {
    GameObject* o = ref.get();
    if (!o) continue;
    Lifecycle::DestroyNow(*o);
    if (GameObject* parent = o->parent()) {
      parent->DetachChild(o);
    } else {
      auto& roots = o->scene()->roots_;
      std::erase_if(roots, [&](auto& owned) { return owned.get() == o; });
    }
  }
  LoadScenePending();
}

void Runtime::LoadScenePending() {
  if (!pendingScene_) return;
  std::string name = std::move(*pendingScene_);
  pendingScene_.reset();
  LoadSceneNow(name);
}

void Runtime::SendToAwake(const char* what, const std::function<void(Component&)>& send,
                          bool onlyActive) {
  for (auto& ref : AllComponents()) {
    Component* c = ref.get();
    if (!c || !c->awoken_ || (onlyActive && !c->isActiveAndEnabled())) continue;
    try {
      send(*c);
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " of \"" + c->name() + "\" failed: " + e.what());
    }
  }
}

void Runtime::SendApplicationPause(bool paused) {
  SendToAwake(
      "OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); }, true);
}

void Runtime::SendApplicationFocus(bool focused) {
  SendToAwake(
      "OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); }, true);
}

void Runtime::SendApplicationQuit() {
  SendToAwake(
      "OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); }, false);
}

}  // namespace engine
