#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/uitk/panel.h"
#include "support/test_runtime.h"

using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::Panel;
using engine::uitk::UiEvent;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so due times land on whole frames

class UitkTimers : public ::testing::Test {
 protected:
  static Panel* MakePanel(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<Panel>();
  }

  // Records the unscaled time of each call, from when the recorder was made.
  static std::function<void()> Recorder(std::vector<float>& times) {
    float from = engine::Time::unscaledTime();
    return [&times, from] { times.push_back(engine::Time::unscaledTime() - from); };
  }

  void Step(int frames = 1) { test.Step(frames, kFrame); }

  testing_support::TestRuntime test;
  Panel* panel = MakePanel("Panel");
};

TEST_F(UitkTimers, RunOnTheUnscaledClockInTheFramesTheyAreDue) {
  using Schedule = std::function<void(Element&, std::function<void()>)>;
  const struct {
    const char* what;
    Schedule schedule;
    int frames;
    std::vector<float> times;
  } cases[] = {
      {"once after a quarter second", [](Element& e, auto call) { e.Once(0.25f, call); }, 8, {0.25f}},
      {"every half second", [](Element& e, auto call) { e.Repeat(0.5f, call); }, 17,
       {0.5f, 1.0f, 1.5f, 2.0f}},
      {"on the next frame", [](Element& e, auto call) { e.NextTick(call); }, 8, {kFrame}},
      {"once at once still waits a frame", [](Element& e, auto call) { e.Once(0, call); }, 8, {kFrame}},
      {"every frame", [](Element& e, auto call) { e.Repeat(0, call); }, 4,
       {kFrame, 2 * kFrame, 3 * kFrame, 4 * kFrame}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* timed = panel->root().Add<Element>("timed");
    std::vector<float> times;
    c.schedule(*timed, Recorder(times));
    // A paused game still runs its screens' timers.
    engine::Time::SetTimeScale(0);
    Step(c.frames);
    EXPECT_EQ(times, c.times);
    timed->RemoveFromParent();
  }
}

TEST_F(UitkTimers, ACallMadeDuringAFrameRunsInTheNextOne) {
  std::vector<float> times;
  auto* first = panel->root().Add<Element>("first");
  auto* later = panel->root().Add<Element>("later");
  later->Repeat(10, [] {});  // so that the later element is walked after the first
  std::function<void()> record = Recorder(times);
  first->NextTick([&] {
    record();
    later->NextTick(record);
    first->NextTick(record);
  });
  Step(3);
  EXPECT_EQ(times, (std::vector<float>{kFrame, 2 * kFrame, 2 * kFrame}));
}

TEST_F(UitkTimers, StopWhenTheirElementLeavesThePanelAndStayStopped) {
  std::vector<float> times;
  auto* list = panel->root().Add<Element>("list");
  auto* row = list->Add<Element>("row");
  auto* other = panel->root().Add<Element>("other");
  int id = row->Repeat(0, Recorder(times));
  Step(3);
  EXPECT_EQ(times.size(), 3u);
  row->MoveTo(*other);  // within the panel it keeps running
  Step();
  EXPECT_EQ(times.size(), 4u);
  std::unique_ptr<Element> kept = row->RemoveFromParent();
  EXPECT_FALSE(kept->TimerPending(id));
  Step(3);
  other->Add(std::move(kept));
  Step(3);
  EXPECT_EQ(times.size(), 4u);
}

TEST_F(UitkTimers, StopWhenRemovedByOneOfTheirOwnCalls) {
  std::vector<float> times;
  auto* row = panel->root().Add<Element>("row");
  row->Repeat(0, [&, row] {
    times.push_back(0);
    row->RemoveFromParent();
  });
  row->Add<Element>("child")->Repeat(0, Recorder(times));
  Step(4);
  EXPECT_EQ(times.size(), 2u);  // the row's first call, and its child's in that same frame
  EXPECT_EQ(panel->root().Q("row"), nullptr);
}

TEST_F(UitkTimers, OneMadeBeforeItsElementIsInAPanelStartsCountingWhenItIs) {
  std::vector<float> times;
  auto card = std::make_unique<Element>("card");
  card->Add<Element>("hint")->Once(0.5f, Recorder(times));
  Step(8);
  EXPECT_TRUE(times.empty());
  panel->root().Add(std::move(card));
  Step(8);
  EXPECT_EQ(times, std::vector<float>{1.5f});  // one second waiting, then half a second counting
}

TEST_F(UitkTimers, ANewRootStopsTheOldTreesTimers) {
  std::vector<float> times;
  panel->root().Add<Element>("old")->Repeat(0, Recorder(times));
  Step(2);
  ASSERT_EQ(times.size(), 2u);
  panel->SetRoot(std::make_unique<Element>("fresh"));
  Step(2);
  EXPECT_EQ(times.size(), 2u);
}

TEST_F(UitkTimers, AttachAndDetachReachEveryElementOfTheSubtree) {
  std::vector<std::string> log;
  auto listen = [&](Element& e) {
    for (EventType type : {EventType::AttachToPanel, EventType::DetachFromPanel})
      e.RegisterCallback(type, [&log, &e, type](UiEvent&) {
        log.push_back((type == EventType::AttachToPanel ? "attach " : "detach ") + e.name());
      });
  };
  Panel* second = MakePanel("Second");
  auto card = std::make_unique<Element>("card");
  listen(*card);
  listen(*card->Add<Element>("title"));
  Element* held = card.get();
  auto* box = panel->root().Add<Element>("box");
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> log;
  } steps[] = {
      {"added to a panel", [&] { panel->root().Add(std::move(card)); },
       {"attach card", "attach title"}},
      {"moved within the panel", [&] { held->MoveTo(*box); }, {}},
      {"moved to another panel", [&] { held->MoveTo(second->root()); },
       {"detach card", "detach title", "attach card", "attach title"}},
      {"its panel given a new root", [&] { second->SetRoot(nullptr); }, {"detach card", "detach title"}},
  };
  for (const auto& step : steps) {
    log.clear();
    step.act();
    EXPECT_EQ(log, step.log) << step.what;
  }
}

}  // namespace
