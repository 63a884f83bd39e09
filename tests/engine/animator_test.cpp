#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "support/test_runtime.h"

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::GameObject;

namespace {

std::shared_ptr<AnimationClip> Slide(const char* name, float from, float to, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>(name, 1.0f, loop);
  clip->AddTrack(AnimationClip::LocalY("Part", {{0.0f, from}, {1.0f, to}}));
  return clip;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* root = GameObject::Create("Panel");
    part = GameObject::Create("Part", root);
    animator = root->AddComponent<engine::Animator>();
    controller = std::make_shared<engine::AnimatorController>();
    controller->defaultState = "Idle";
    controller->states = {{"Idle", Slide("Idle", 0, 0)}, {"Claim", Slide("Claim", 0, 100)}};
    controller->transitions = {
        {"Idle", "Claim", {{AnimatorCondition::Kind::BoolTrue, "ClaimReward"}}},
        {"", "Idle", {{AnimatorCondition::Kind::Trigger, "reset"}}},
    };
  }
  float partY() const { return part->transform().localPosition().y; }

  testing_support::TestRuntime test;
  GameObject* part = nullptr;
  engine::Animator* animator = nullptr;
  std::shared_ptr<engine::AnimatorController> controller;
};

TEST_F(AnimatorTest, BoolsAndTriggersChooseTheStateAndTheClipMovesTheChild) {
  animator->SetController(controller);
  test.Step(10);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("ClaimReward", true);
  test.Step(30);  // half a second into the slide
  EXPECT_EQ(animator->currentState(), "Claim");
  EXPECT_NEAR(partY(), 50.0f, 2.0f);
  test.Step(60);
  EXPECT_FLOAT_EQ(partY(), 100.0f);  // a clip that does not loop holds its end

  animator->SetBool("ClaimReward", false);
  animator->SetTrigger("reset");
  test.Step();
  EXPECT_EQ(animator->currentState(), "Idle");
  test.Step();
  EXPECT_EQ(animator->currentState(), "Idle") << "a trigger is used up by its transition";
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndOverridesSwapClipsByName) {
  int fired = 0;
  auto looping = std::make_shared<AnimationClip>("Animation1", 0.5f, true);
  looping->AddEvent(0.25f, [&] { ++fired; });
  controller->states = {{"Idle", looping}};
  animator->SetController(controller);
  test.StepSeconds(1.0f);
  EXPECT_EQ(fired, 2);

  auto replacement = Slide("Replacement", 7, 7);
  animator->SetController(std::make_shared<engine::AnimatorController>(
      controller->Overridden([&](const engine::ClipPtr& clip) -> engine::ClipPtr {
        return clip->name() == "Animation1" ? replacement : clip;
      })));
  test.Step();
  EXPECT_FLOAT_EQ(partY(), 7.0f);
}

}  // namespace
