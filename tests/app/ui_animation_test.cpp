#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "services/ui/button_utils.h"
#include "app/anim/general_animation_scripts.h"
#include "app/anim/replace_animation_utils.h"
#include "services/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kScene = "UiAnimationTestScene";

// A badge-like part on a canvas, moved by the component on the same object.
class UiAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Register(kScene, [] {
      GameObject* canvas = GameObject::Create("Canvas");
      ui::MakeCanvas(canvas, 0);
      ui::MakeImage("Part", canvas, ui::At(0, 1, {310, -112}, {560, 180}), "");
    });
    test.runtime().LoadSceneNow(kScene);
    part = GameObject::Find("Canvas")->FindChild("Part");
    motion = part->AddComponent<GeneralAnimationScripts>();
    motion->movableParts = {part};
    test.Step();
    home = part->transform().localPosition();
  }

  static std::shared_ptr<const engine::Sprite> MakeSprite(const std::string& name) {
    return std::make_shared<engine::Sprite>(name, engine::Texture::Create(2, 2),
                                            engine::Vec2{2, 2});
  }

  float Angle() const { return part->transform().localEulerZ(); }
  const engine::Sprite* Shown() const {
    return part->GetComponent<engine::Image>()->sprite().get();
  }
  bool Sliding() const {
    return motion->IsInvoking(&GeneralAnimationScripts::MoveDown) ||
           motion->IsInvoking(&GeneralAnimationScripts::MoveUp);
  }

  testing_support::TestRuntime test;
  GameObject* part = nullptr;
  GeneralAnimationScripts* motion = nullptr;
  Vec3 home;
};

TEST_F(UiAnimationTest, ASlideMovesSixHundredUnitsSmoothlyInAQuarterSecond) {
  motion->MoveUpAnimation();
  EXPECT_FLOAT_EQ(motion->speed, GeneralAnimationScripts::kSlideSpeed);
  std::vector<float> ys;
  for (int frame = 0; frame < 14; ++frame) {
    test.Step();
    ys.push_back(part->transform().localPosition().y);
  }
  EXPECT_TRUE(Sliding());
  for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_GT(ys[i], ys[i - 1]);
  // A smooth start and stop: the middle steps are the longest.
  EXPECT_LT(ys[1] - ys[0], ys[7] - ys[6]);
  EXPECT_GT(ys[7] - ys[6], ys[13] - ys[12]);
  test.Step(2);
  EXPECT_FALSE(Sliding());
  EXPECT_EQ(part->transform().localPosition(), (Vec3{home.x, home.y + 600, home.z}));
  EXPECT_EQ(motion->animationCount, 0.0f);

  motion->MoveDownAnimation();
  test.StepSeconds(0.5f);
  EXPECT_EQ(part->transform().localPosition(), home);
}

TEST_F(UiAnimationTest, ASlideStartedAgainstARunningOneNeverLeavesThePartShifted) {
  struct Case {
    bool upFirst;
    int framesBeforeTurn;
  };
  for (const Case& c : {Case{true, 0}, Case{true, 1}, Case{true, 6}, Case{true, 14}, Case{false, 0},
                        Case{false, 3}, Case{false, 9}, Case{false, 15}}) {
    part->transform().SetLocalPosition(home);
    if (c.upFirst) {
      motion->MoveUpAnimation();
    } else {
      motion->MoveDownAnimation();
    }
    test.Step(c.framesBeforeTurn);
    const float before = part->transform().localPosition().y;
    if (c.upFirst) {
      motion->MoveDownAnimation();
    } else {
      motion->MoveUpAnimation();
    }
    // Turning round carries on from where the part is, one ordinary step back towards home.
    const float turned = part->transform().localPosition().y;
    EXPECT_LE(std::abs(turned - home.y), std::abs(before - home.y) + 1e-3f)
        << "turned after " << c.framesBeforeTurn << " frames";
    EXPECT_LE(std::abs(turned - before), 65.0f)
        << "turned after " << c.framesBeforeTurn << " frames";
    test.StepSeconds(0.5f);
    EXPECT_FALSE(Sliding());
    EXPECT_EQ(part->transform().localPosition(), home)
        << (c.upFirst ? "up" : "down") << " turned after " << c.framesBeforeTurn << " frames";
  }
}

TEST_F(UiAnimationTest, LoopsOtherThanSwapAndRotationDoNothing) {
  motion->currentAnim = 2;
  motion->changeSprite = {MakeSprite("a"), MakeSprite("b")};
  motion->InitAnim();
  test.Step(5);
  EXPECT_FALSE(motion->IsInvoking());
  EXPECT_EQ(Angle(), 0.0f);
  EXPECT_EQ(Shown(), nullptr);
  motion->StopAnim();
  EXPECT_EQ(motion->animCount, 0);
}

TEST_F(UiAnimationTest, ARotationTurnsClockwiseInSixtyOneStepsAndStopsWhereItIs) {
  motion->currentAnim = GeneralAnimationScripts::kRotation;
  motion->InitAnim();
  EXPECT_EQ(Angle(), 0.0f);
  test.Step(15);
  EXPECT_NEAR(Angle(), -360.0f * 15 / 60, 1e-3f) << "negative is clockwise";
  test.Step(45);
  EXPECT_NEAR(Angle(), -360.0f, 1e-3f);
  test.Step();
  EXPECT_NEAR(Angle(), 0.0f, 1e-3f) << "the 62nd step starts the next turn";

  test.Step(10);
  const float stopped = Angle();
  motion->StopAnim();
  test.Step(10);
  EXPECT_EQ(Angle(), stopped);
}

TEST_F(UiAnimationTest, InitAnimEveryFrameStepsOncePerFrameWhateverTheSpeed) {
  motion->currentAnim = GeneralAnimationScripts::kRotation;
  motion->speed = 10.0f;
  for (int frame = 0; frame < 5; ++frame) {
    motion->InitAnim();
    test.Step();
  }
  EXPECT_NEAR(Angle(), -360.0f * 4 / 60, 1e-3f);
  test.Step(8);
  EXPECT_NEAR(Angle(), -360.0f * 4 / 60, 1e-3f) << "left alone it waits ten frames a step";
  test.Step();
  EXPECT_NEAR(Angle(), -360.0f * 5 / 60, 1e-3f);
}

TEST_F(UiAnimationTest, TheSpriteSwapStartsAtTheSecondSpriteAndWraps) {
  motion->currentAnim = GeneralAnimationScripts::kSpriteSwap;
  auto a = MakeSprite("a"), b = MakeSprite("b"), c = MakeSprite("c");
  motion->changeSprite = {a, b, c};
  motion->InitAnim();
  std::vector<const engine::Sprite*> shown{Shown()};
  for (int step = 0; step < 4; ++step) {
    test.Step();
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown,
            (std::vector<const engine::Sprite*>{b.get(), c.get(), a.get(), b.get(), c.get()}));
  motion->StopAnim();
  test.Step(3);
  EXPECT_EQ(Shown(), c.get());

  motion->changeSprite = {a};
  motion->InitAnim();
  test.Step(3);
  EXPECT_EQ(Shown(), a.get()) << "one sprite keeps showing";
}

TEST_F(UiAnimationTest, APressPulseShrinksToNinetyPercentAndComesBack) {
  auto* pulse = part->AddComponent<ButtonUtils>();
  test.Step();
  pulse->prepareAnimation();
  float smallest = 1.0f;
  int frames = 0;
  while (pulse->IsInvoking(&ButtonUtils::buttonAnimation)) {
    test.Step();
    smallest = std::min(smallest, part->transform().localScale().x);
    ASSERT_LT(++frames, 60);
  }
  EXPECT_NEAR(smallest, 0.9f, 1e-4f);
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 14) << "about a fifth of a second";
  EXPECT_EQ(part->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(pulse->animationDirec);

  pulse->prepareAnimation();
  test.Step(8);
  ASSERT_LT(part->transform().localScale().x, 0.95f);
  pulse->prepareAnimation();
  EXPECT_EQ(part->transform().localScale(), (Vec3{1, 1, 1})) << "a second press starts over";
}

TEST_F(UiAnimationTest, APulseOnAButtonAFitMadeSmallerReturnsToThatSize) {
  auto* pulse = part->AddComponent<ButtonUtils>();
  part->transform().SetLocalScale({0.7f, 0.7f, 1.0f});
  test.Step();
  pulse->prepareAnimation();
  test.Step(6);
  ASSERT_LT(part->transform().localScale().x, 0.7f);
  pulse->prepareAnimation();
  EXPECT_EQ(part->transform().localScale(), (Vec3{0.7f, 0.7f, 1})) << "a second press starts over";
  float smallest = 1.0f;
  for (int frames = 0; pulse->IsInvoking(&ButtonUtils::buttonAnimation); ++frames) {
    test.Step();
    smallest = std::min(smallest, part->transform().localScale().x);
    ASSERT_LT(frames, 60);
  }
  EXPECT_NEAR(smallest, 0.63f, 1e-4f);
  EXPECT_EQ(part->transform().localScale(), (Vec3{0.7f, 0.7f, 1}));
}

TEST_F(UiAnimationTest, TheClipSwapReplacesOnlyAnimation1) {
  auto animation1 = std::make_shared<engine::AnimationClip>("Animation1", 1.0f, true);
  auto other = std::make_shared<engine::AnimationClip>("Other", 1.0f, true);
  auto replacement = std::make_shared<engine::AnimationClip>("Sparkle", 1.0f, true);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->defaultState = "A";
  controller->states = {{"A", animation1, 1.0f}, {"B", other, 1.0f}};
  auto* animator = part->AddComponent<engine::Animator>();
  animator->SetController(controller);
  part->AddComponent<ReplaceAnimationUtils>()->replacementClip = {replacement};
  test.Step();
  EXPECT_NE(animator->controller(), controller);
  EXPECT_EQ(animator->controller()->FindState("A")->clip, replacement);
  EXPECT_EQ(animator->controller()->FindState("B")->clip, other);
  EXPECT_EQ(controller->FindState("A")->clip, animation1) << "the shared controller is untouched";
}

}  // namespace
