#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_system.h"
#include "engine/core/scene.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

namespace {

std::vector<std::string> events;

class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { events.push_back(label_ + ".Awake"); }
  void OnEnable() override { events.push_back(label_ + ".OnEnable"); }
  void Start() override { events.push_back(label_ + ".Start"); }
  void Update() override { events.push_back(label_ + ".Update"); }
  void OnDisable() override { events.push_back(label_ + ".OnDisable"); }
  void OnDestroy() override { events.push_back(label_ + ".OnDestroy"); }

 private:
  std::string label_;
};

// Looks up its sibling in Awake: works only if the whole scene exists before anyone wakes.
class FindsSiblingInAwake : public engine::Component {
 public:
  void Awake() override { found = GameObject::Find("Second") != nullptr; }
  bool found = false;
};

// Throws from the one callback it is told to.
class ThrowsFrom : public engine::Component {
 public:
  explicit ThrowsFrom(std::string callback) : callback_(std::move(callback)) {}
  void Awake() override { ThrowIf("Awake"); }
  void OnEnable() override { ThrowIf("OnEnable"); }
  void Start() override { ThrowIf("Start"); }
  void Update() override { ThrowIf("Update"); }
  void FixedUpdate() override { ThrowIf("FixedUpdate"); }
  void LateUpdate() override { ThrowIf("LateUpdate"); }
  void OnDisable() override { ThrowIf("OnDisable"); }
  void OnDestroy() override { ThrowIf("OnDestroy"); }

 private:
  void ThrowIf(const std::string& callback) {
    if (callback == callback_) throw std::runtime_error("broken " + callback);
  }
  std::string callback_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  testing_support::TestRuntime test;
};

TEST_F(LifecycleTest, EveryAwakeOfASceneRunsBeforeAnyStart) {
  SceneManager::Register("Two", [] {
    GameObject::Create("First")->AddComponent<Recorder>("a");
    GameObject::Create("Second")->AddComponent<Recorder>("b");
  });
  test.runtime().LoadSceneNow("Two");
  test.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                              "a.Start", "b.Start", "a.Update", "b.Update"}));
}

// Stands in for the window's events: the close arrives with them.
class ClosesTheWindow : public engine::RuntimeSystem {
 public:
  explicit ClosesTheWindow(engine::Runtime& runtime) : runtime_(runtime) {}
  void EarlyUpdate() override { runtime_.RequestQuit(); }
  void PostLateUpdate() override { events.push_back("drawn"); }
  void EndFrame() override { events.push_back("ended"); }

 private:
  engine::Runtime& runtime_;
};

TEST_F(LifecycleTest, AFrameWhoseEventsCloseTheWindowStopsAfterThem) {
  GameObject::Create("Player")->AddComponent<Recorder>("a");
  test.Step();
  events.clear();
  test.runtime().AddSystem(std::make_unique<ClosesTheWindow>(test.runtime()));
  test.Step();
  EXPECT_TRUE(test.runtime().quitRequested());
  EXPECT_EQ(events, std::vector<std::string>{}) << "no update, no drawing, no end of frame";
}

TEST_F(LifecycleTest, AwakeSeesObjectsCreatedLaterInTheSameScene) {
  FindsSiblingInAwake* finder = nullptr;
  SceneManager::Register("Find", [&] {
    finder = GameObject::Create("First")->AddComponent<FindsSiblingInAwake>();
    GameObject::Create("Second");
  });
  test.runtime().LoadSceneNow("Find");
  EXPECT_TRUE(finder->found);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* object = GameObject::Create("Sleeper");
  object->SetActive(false);
  object->AddComponent<Recorder>("s");
  test.Step();
  EXPECT_TRUE(events.empty());
  object->SetActive(true);
  test.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
  events.clear();
  object->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"s.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
  GameObject* object = GameObject::Create("Doomed");
  auto* recorder = object->AddComponent<Recorder>("d");
  Ref<GameObject> handle(object);
  Ref<Recorder> componentHandle(recorder);
  test.Step();
  events.clear();

  GameObject::Destroy(object);
  EXPECT_TRUE(handle);  // still there for the rest of the frame
  test.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(events, (std::vector<std::string>{"d.Update", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsDontDestroyOnLoadObjects) {
  SceneManager::Register("A", [] {
    GameObject::Create("Temporary")->AddComponent<Recorder>("t");
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>("k");
    GameObject::DontDestroyOnLoad(kept);
  });
  SceneManager::Register("B", [] { GameObject::Create("Fresh")->AddComponent<Recorder>("f"); });
  int loadedCount = 0;
  std::string loadedName;
  SceneManager::sceneLoaded().Connect([&](engine::Scene& scene) {
    ++loadedCount;
    loadedName = scene.name();
  });
  test.runtime().LoadSceneNow("A");
  test.Step();
  events.clear();

  ASSERT_TRUE(SceneManager::LoadScene("B"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  test.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_EQ(loadedName, "B");
  EXPECT_EQ(loadedCount, 2);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(GameObject::Find("Temporary"), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(), "t.OnDestroy"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "k.OnDestroy"), events.end());
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedAndNothingChanges) {
  SceneManager::Register("Here", [] { GameObject::Create("Stays"); });
  test.runtime().LoadSceneNow("Here");
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  test.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Here");
  EXPECT_NE(GameObject::Find("Stays"), nullptr);
}

TEST_F(LifecycleTest, FindByPathSkipsInactiveButTransformFindDoesNot) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* scroll = GameObject::Create("Scroll View", canvas);
  GameObject* hidden = GameObject::Create("Hidden", scroll);
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("Canvas/Scroll View"), scroll);
  EXPECT_EQ(GameObject::Find("Canvas/Scroll View/Hidden"), nullptr);
  EXPECT_EQ(canvas->transform().Find("Scroll View/Hidden"), &hidden->transform());
  EXPECT_EQ(GameObject::Find("Scroll View"), scroll);
}

TEST_F(LifecycleTest, AComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
  GameObject* object = GameObject::Create("Live");
  test.Step();
  object->AddComponent<Recorder>("r");
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  test.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, AFailingCallbackIsLoggedByItsNameAndTheFrameGoesOn) {
  for (std::string callback : {"Awake", "OnEnable", "Start", "Update", "FixedUpdate", "LateUpdate",
                               "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(callback);
    events.clear();
    testing_support::LogCapture log;
    GameObject* object = GameObject::Create("Faulty");
    object->AddComponent<ThrowsFrom>(callback);
    object->AddComponent<Recorder>("next");
    test.Step(2);
    object->SetActive(false);
    GameObject::Destroy(object);
    test.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             callback + " of \"Faulty\" failed: broken " + callback));
    for (const auto& line : log.lines()) {
      if (line.level == engine::LogLevel::Error) {
        EXPECT_EQ(line.text.rfind(callback + " of", 0), 0u) << line.text;
      }
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "next.Update"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "next.OnDestroy"), 1);
  }
}

}  // namespace
