// Components that change the object tree from inside their own lifecycle callbacks. Each case
// adds enough components or objects to make the lists being walked grow their storage, so a walk
// over the live list (instead of a copy) shows up under the address sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "support/test_runtime.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

namespace {

constexpr int kManyAdded = 12;

std::vector<std::string> events;

class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { events.push_back(label_ + ".Awake"); }
  void OnEnable() override { events.push_back(label_ + ".OnEnable"); }
  void Start() override { events.push_back(label_ + ".Start"); }
  void OnDisable() override { events.push_back(label_ + ".OnDisable"); }
  void OnDestroy() override { events.push_back(label_ + ".OnDestroy"); }

 private:
  std::string label_;
};

// Runs the given action from one callback, the first time only.
class Hook : public engine::Component {
 public:
  enum class When { Awake, OnEnable, OnDisable, OnDestroy };
  using Action = std::function<void(GameObject& own)>;

  Hook(When when, Action action) : when_(when), action_(std::move(action)) {}
  void Awake() override { Run(When::Awake); }
  void OnEnable() override { Run(When::OnEnable); }
  void OnDisable() override { Run(When::OnDisable); }
  void OnDestroy() override { Run(When::OnDestroy); }

 private:
  void Run(When when) {
    if (when != when_ || !action_) return;
    Action action = std::move(action_);
    action_ = nullptr;
    action(gameObject());
  }

  When when_;
  Action action_;
};

// Adds recorded components "<label>0", "<label>1", ... to `object`.
std::vector<Ref<Recorder>> AddRecorders(GameObject& object, const std::string& label) {
  std::vector<Ref<Recorder>> added;
  for (int i = 0; i < kManyAdded; ++i)
    added.emplace_back(object.AddComponent<Recorder>(label + std::to_string(i)));
  return added;
}

// Creates objects "<label>0", ... under `parent` (roots when null), each with a recorder.
std::vector<Ref<GameObject>> AddObjects(GameObject* parent, const std::string& label) {
  std::vector<Ref<GameObject>> added;
  for (int i = 0; i < kManyAdded; ++i) {
    GameObject* object = GameObject::Create(label + std::to_string(i), parent);
    object->AddComponent<Recorder>(label + std::to_string(i));
    added.emplace_back(object);
  }
  return added;
}

bool Saw(const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

int CountStartingWith(const std::string& prefix) {
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

class LifecycleChangesTest : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  testing_support::TestRuntime test;
};

// What a deactivating object gains in OnDisable stays asleep until the object is switched on.
TEST_F(LifecycleChangesTest, WhatOnDisableAddsWakesOnlyWhenTheObjectIsSwitchedOnAgain) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* object = GameObject::Create("Object", parent);
  std::vector<Ref<Recorder>> components;
  std::vector<Ref<GameObject>> children;
  std::vector<Ref<GameObject>> siblings;
  object->AddComponent<Hook>(Hook::When::OnDisable, [&](GameObject& own) {
    components = AddRecorders(own, "component");
    children = AddObjects(&own, "child");
    siblings = AddObjects(own.parent(), "sibling");
  });
  object->AddComponent<Recorder>("own");
  test.Step();
  events.clear();

  parent->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"own.OnDisable"}));
  ASSERT_EQ(components.size(), static_cast<size_t>(kManyAdded));
  EXPECT_TRUE(components.back()->enabled());
  EXPECT_FALSE(components.back()->isActiveAndEnabled());
  events.clear();

  parent->SetActive(true);
  EXPECT_EQ(CountStartingWith("component"), 2 * kManyAdded);
  EXPECT_EQ(CountStartingWith("child"), 2 * kManyAdded);
  EXPECT_EQ(CountStartingWith("sibling"), 2 * kManyAdded);
  EXPECT_TRUE(Saw("component0.Awake") && Saw("component0.OnEnable"));
  EXPECT_TRUE(Saw("child11.OnEnable") && Saw("sibling11.OnEnable"));
  events.clear();
  test.Step();
  EXPECT_TRUE(Saw("component0.Start") && Saw("child0.Start") && Saw("sibling0.Start"));
}

TEST_F(LifecycleChangesTest, AComponentSwitchedOnDuringOnDisableWaitsForTheObject) {
  GameObject* object = GameObject::Create("Object");
  auto* sleeper = object->AddComponent<Recorder>("sleeper");
  sleeper->SetEnabled(false);
  object->AddComponent<Hook>(Hook::When::OnDisable,
                             [&](GameObject&) { sleeper->SetEnabled(true); });
  test.Step();
  events.clear();

  object->SetActive(false);
  EXPECT_FALSE(Saw("sleeper.OnEnable"));
  object->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"sleeper.OnEnable"}));
}

// Objects that OnDisable moves out of the subtree being switched off are no longer part of it.
TEST_F(LifecycleChangesTest, OnDisableMayMoveSiblingsOutOfTheSubtreeBeingSwitchedOff) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* mover = GameObject::Create("Mover", parent);
  GameObject* leaving = GameObject::Create("Leaving", parent);
  GameObject* staying = GameObject::Create("Staying", parent);
  leaving->AddComponent<Recorder>("leaving");
  staying->AddComponent<Recorder>("staying");
  mover->AddComponent<Hook>(Hook::When::OnDisable, [&](GameObject&) {
    leaving->SetParent(nullptr);
    AddObjects(nullptr, "root");
  });
  test.Step();
  events.clear();

  parent->SetActive(false);
  EXPECT_FALSE(Saw("leaving.OnDisable"));
  EXPECT_TRUE(Saw("staying.OnDisable"));
  EXPECT_TRUE(leaving->activeInHierarchy());
  EXPECT_EQ(CountStartingWith("root"), 2 * kManyAdded);  // other objects wake as usual
}

// What a dying object gains in OnDisable or OnDestroy never wakes and goes with it.
TEST_F(LifecycleChangesTest, WhatADyingObjectGainsGoesWithItWithoutWaking) {
  for (Hook::When when : {Hook::When::OnDisable, Hook::When::OnDestroy}) {
    SCOPED_TRACE(when == Hook::When::OnDisable ? "OnDisable" : "OnDestroy");
    events.clear();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>("old");
    std::vector<Ref<Recorder>> components;
    std::vector<Ref<GameObject>> children;
    std::vector<Ref<GameObject>> grandchildren;
    parent->AddComponent<Hook>(when, [&](GameObject& own) {
      components = AddRecorders(own, "component");
      children = AddObjects(&own, "child");
      grandchildren = AddObjects(child, "grandchild");
    });
    parent->AddComponent<Recorder>("next");
    test.Step();

    GameObject::Destroy(parent);
    test.Step();
    EXPECT_EQ(CountStartingWith("component"), 0);
    EXPECT_EQ(CountStartingWith("child"), 0);
    EXPECT_EQ(CountStartingWith("grandchild"), 0);
    EXPECT_TRUE(Saw("old.OnDestroy") && Saw("next.OnDestroy"));
    ASSERT_EQ(components.size(), static_cast<size_t>(kManyAdded));
    EXPECT_TRUE(std::none_of(components.begin(), components.end(), [](auto& c) { return !!c; }));
    EXPECT_TRUE(std::none_of(children.begin(), children.end(), [](auto& o) { return !!o; }));
    EXPECT_TRUE(
        std::none_of(grandchildren.begin(), grandchildren.end(), [](auto& o) { return !!o; }));
  }
}

// Objects outside the dying subtree are ordinary objects, wherever they are made from.
TEST_F(LifecycleChangesTest, OnDestroyMayAddSiblingsAndOtherObjectsThatLiveOn) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* doomed = GameObject::Create("Doomed", parent);
  std::vector<Ref<GameObject>> siblings;
  std::vector<Ref<GameObject>> roots;
  std::vector<Ref<Recorder>> onParent;
  doomed->AddComponent<Hook>(Hook::When::OnDestroy, [&](GameObject& own) {
    siblings = AddObjects(own.parent(), "sibling");
    roots = AddObjects(nullptr, "root");
    onParent = AddRecorders(*own.parent(), "parent");
  });
  test.Step();

  GameObject::Destroy(doomed);
  test.Step();
  EXPECT_EQ(parent->childCount(), kManyAdded);
  EXPECT_TRUE(std::all_of(siblings.begin(), siblings.end(), [](auto& o) { return !!o; }));
  EXPECT_TRUE(std::all_of(roots.begin(), roots.end(), [](auto& o) { return !!o; }));
  EXPECT_TRUE(std::all_of(onParent.begin(), onParent.end(), [](auto& c) { return !!c; }));
  EXPECT_TRUE(Saw("sibling0.Awake") && Saw("root11.OnEnable") && Saw("parent11.OnEnable"));
  events.clear();
  test.Step();
  EXPECT_TRUE(Saw("sibling0.Start") && Saw("root11.Start") && Saw("parent11.Start"));
}

// A child moved out of a dying object before its turn escapes; the one that moved it still goes.
TEST_F(LifecycleChangesTest, OnDestroyMayDestroyAndMoveOtherObjects) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* doomed = GameObject::Create("Doomed", parent);
  GameObject* mover = GameObject::Create("Mover", doomed);
  GameObject* escaping = GameObject::Create("Escaping", doomed);
  Ref<GameObject> other = GameObject::Create("Other");
  escaping->AddComponent<Recorder>("escaping");
  other->AddComponent<Recorder>("other");
  mover->AddComponent<Hook>(Hook::When::OnDestroy, [&](GameObject&) {
    escaping->SetParent(parent);
    GameObject::Destroy(other.get());
  });
  mover->AddComponent<Recorder>("mover");
  test.Step();

  GameObject::Destroy(doomed);
  test.Step(2);
  EXPECT_FALSE(other);
  EXPECT_TRUE(Saw("other.OnDestroy"));
  EXPECT_TRUE(Saw("mover.OnDestroy"));
  EXPECT_FALSE(Saw("escaping.OnDestroy"));
  EXPECT_EQ(parent->FindChild("Escaping"), escaping);
  EXPECT_TRUE(escaping->GetComponent<Recorder>()->isActiveAndEnabled());
}

// Awake and OnEnable may grow the object they run on: each addition wakes once, at once.
TEST_F(LifecycleChangesTest, AwakeAndOnEnableMayAddComponentsAndObjects) {
  for (Hook::When when : {Hook::When::Awake, Hook::When::OnEnable}) {
    SCOPED_TRACE(when == Hook::When::Awake ? "Awake" : "OnEnable");
    events.clear();
    GameObject* object = GameObject::Create("Object");
    object->SetActive(false);
    object->AddComponent<Hook>(when, [](GameObject& own) {
      AddRecorders(own, "component");
      AddObjects(&own, "child");
      AddObjects(own.parent(), "root");
    });
    object->AddComponent<Recorder>("own");
    object->SetActive(true);
    EXPECT_EQ(CountStartingWith("component"), 2 * kManyAdded);
    EXPECT_EQ(CountStartingWith("child"), 2 * kManyAdded);
    EXPECT_EQ(CountStartingWith("root"), 2 * kManyAdded);
    EXPECT_EQ(CountStartingWith("own"), 2);
    GameObject::Destroy(object);
    test.Step();
  }
}

TEST_F(LifecycleChangesTest, AwakeOfASceneBeingBuiltMayAddComponentsAndObjects) {
  SceneManager::Register("Growing", [] {
    GameObject* object = GameObject::Create("Object");
    object->AddComponent<Hook>(Hook::When::Awake, [](GameObject& own) {
      AddRecorders(own, "component");
      AddObjects(nullptr, "root");
    });
    object->AddComponent<Recorder>("own");
  });
  test.runtime().LoadSceneNow("Growing");
  EXPECT_EQ(CountStartingWith("component"), 2 * kManyAdded);
  EXPECT_EQ(CountStartingWith("root"), 2 * kManyAdded);
  EXPECT_EQ(CountStartingWith("own"), 2);
}

// Like a dying object, a scene being unloaded takes along what is made in it meanwhile.
TEST_F(LifecycleChangesTest, ObjectsMadeWhileASceneUnloadsGoWithItWithoutWaking) {
  std::vector<Ref<GameObject>> made;
  SceneManager::Register("Old", [&] {
    GameObject::Create("Doomed")->AddComponent<Hook>(
        Hook::When::OnDestroy, [&](GameObject&) { made = AddObjects(nullptr, "late"); });
    GameObject::Create("Other")->AddComponent<Recorder>("other");
  });
  SceneManager::Register("New", [] { GameObject::Create("Fresh"); });
  test.runtime().LoadSceneNow("Old");
  test.Step();

  ASSERT_TRUE(SceneManager::LoadScene("New"));
  test.Step();
  EXPECT_TRUE(Saw("other.OnDestroy"));
  EXPECT_EQ(CountStartingWith("late"), 0);
  ASSERT_EQ(made.size(), static_cast<size_t>(kManyAdded));
  EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](auto& o) { return !!o; }));
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
}

TEST(LifecycleShutdownTest, ObjectsMadeWhileTheRuntimeShutsDownAreFreedWithIt) {
  events.clear();
  std::vector<Ref<GameObject>> made;
  {
    testing_support::TestRuntime test;
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    kept->AddComponent<Hook>(Hook::When::OnDestroy,
                             [&](GameObject& own) { made = AddObjects(&own, "late"); });
    GameObject::Create("Scene")->AddComponent<Hook>(
        Hook::When::OnDestroy, [](GameObject&) { AddObjects(nullptr, "later"); });
    GameObject::Create("Next")->AddComponent<Recorder>("next");
    test.Step();
  }
  ASSERT_EQ(made.size(), static_cast<size_t>(kManyAdded));
  EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](auto& o) { return !!o; }));
  EXPECT_EQ(CountStartingWith("late"), 0);
  EXPECT_EQ(CountStartingWith("later"), 0);
  EXPECT_TRUE(Saw("next.OnDestroy"));
}

}  // namespace
