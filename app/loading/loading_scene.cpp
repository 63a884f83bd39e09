/*
 * Builds the loading overlay: a background, a rocking clock with turning hands, and three hopping
 * dots. BuildLoadingScene creates the pictures first, then the LoadingAnimation, then the animator
 * whose looping clip moves them. The clip finds its targets by paths such as "Clock/MinuteHand",
 * so the object names here and the track paths must change together. RegisterLoadingScene makes
 * the builder available under kLoadingScenePath.
 */
#include "app/loading/loading_scene.h"

#include <memory>
#include <string>

#include "app/loading/loading_animation.h"
#include "services/shell/scene_art.h"
#include "services/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"

namespace {

constexpr float kCycle = 1.2f;
constexpr float kDotHop = 44.0f;
constexpr float kDotY = -300.0f;
// The face centre sits 24 units below the middle of the clock picture (its bells are on top).
constexpr float kFaceCentreY = -24.0f;

engine::Image* MakeHand(const char* name, engine::GameObject* clock, const char* sprite,
                        engine::Vec2 size) {
  // The hand turns about its foot, which sits on the clock's centre.
  engine::Image* hand =
      ui::MakeImage(name, clock, ui::At(0.5f, 0.5f, {0, kFaceCentreY}, size), sprite);
  // For the 196 unit minute hand this puts the turning point about 16 units above its lower edge.
  hand->transform().SetPivot({0.5f, 0.08f});
  hand->SetRaycastTarget(false);
  return hand;
}

engine::ClipPtr MakeLoopClip(const engine::Ref<LoadingAnimation>& overlay) {
  auto clip = std::make_shared<engine::AnimationClip>("Loading", kCycle, true);
  // The minute hand makes one full clockwise turn, so its end matches its start when the clip
  // loops. Meanwhile the hour hand moves 30 degrees, from two o'clock to three.
  clip->AddTrack(engine::AnimationClip::RotationZ("Clock/MinuteHand", {{0, 0}, {kCycle, -360}}));
  clip->AddTrack(engine::AnimationClip::RotationZ("Clock/HourHand", {{0, -60}, {kCycle, -90}}));
  // Two swings of 5 degrees to either side, starting and ending at 0 so that the loop shows no
  // jump.
  clip->AddTrack(engine::AnimationClip::RotationZ("Clock", {{0, 0},
                                                            {0.15f, 5},
                                                            {0.3f, 0},
                                                            {0.45f, -5},
                                                            {0.6f, 0},
                                                            {0.75f, 5},
                                                            {0.9f, 0},
                                                            {1.05f, -5},
                                                            {kCycle, 0}}));
  for (int i = 0; i < 3; ++i) {
    // Each dot hops a third of a cycle after the one before it.
    const float start = static_cast<float>(i) * kCycle / 6.0f;
    // The hops start at 0, 0.2 and 0.4 s and last 0.3 s each, so neighbours overlap. The third dot
    // peaks at 0.55 s and lands at 0.7 s, after which all three rest until 1.2 s.
    clip->AddTrack(engine::AnimationClip::LocalY(
        "Dots/Dot" + std::to_string(i + 1),
        {{0, 0}, {start, 0}, {start + 0.15f, kDotHop}, {start + 0.3f, 0}, {kCycle, 0}}));
  }
  // Fires at the end of a cycle, so the flag is first set after 1.2 s. The overlay is held as a
  // Ref and checked, because the clip is shared and does not own it.
  clip->AddEvent(kCycle, [overlay] {
    if (overlay) overlay->SetOneFullAnimationCompletedFlag();
  });
  return clip;
}

void AddAnimator(engine::GameObject* object, LoadingAnimation& overlay) {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Has to equal the name of the state pushed below.
  controller->defaultState = "Loading";
  controller->states.push_back({"Loading", MakeLoopClip(&overlay), 1.0f});
  auto* animator = object->AddComponent<engine::Animator>();
  animator->SetController(std::move(controller));
  overlay.loadingAnim = animator;
}

}  // namespace

engine::GameObject* BuildLoadingScene(engine::GameObject* parent) {
  engine::GameObject* object = ui::MakeRect("LoadingScene", parent, ui::Fill());
  // Opaque over the whole screen: the scene being left is not drawn under it.
  ui::MakeImage("Background", object, ui::Fill(), "Loading/loading_bg")->SetOpaque(true);
  engine::Image* clock = ui::MakeImage("Clock", object, ui::At(0.5f, 0.5f, {0, 60}, {440, 480}),
                                       "Loading/loading_clock");
  // 0.45 of the height of 480 is 216, which is 24 below the middle: the clock rocks about the same
  // point its hands turn on.
  clock->transform().SetPivot({0.5f, 0.45f});
  clock->SetRaycastTarget(false);
  // Hands and cap are children of the clock, so they rock along with it.
  MakeHand("HourHand", &clock->gameObject(), "Loading/loading_hour_hand", {44, 140});
  MakeHand("MinuteHand", &clock->gameObject(), "Loading/loading_minute_hand", {32, 196});
  ui::MakeImage("Cap", &clock->gameObject(), ui::At(0.5f, 0.5f, {0, kFaceCentreY}, {40, 40}),
                "Loading/loading_cap")
      ->SetRaycastTarget(false);

  engine::GameObject* dots =
      ui::MakeRect("Dots", object, ui::At(0.5f, 0.5f, {0, kDotY}, {300, 120}));
  const char* dotSprites[] = {"Loading/loading_dot_1", "Loading/loading_dot_2",
                              "Loading/loading_dot_3"};
  for (int i = 0; i < 3; ++i) {
    // The dots stand at x = -90, 0 and 90 and are named Dot1 to Dot3, as the clip's tracks expect.
    ui::MakeImage("Dot" + std::to_string(i + 1), dots,
                  ui::At(0.5f, 0.5f, {static_cast<float>(i - 1) * 90.0f, 0}, {60, 60}),
                  dotSprites[i])
        ->SetRaycastTarget(false);
  }

  // Added before the animator, because the clip's event needs the overlay to report to.
  auto* overlay = object->AddComponent<LoadingAnimation>();
  AddAnimator(object, *overlay);
  return object;
}

std::vector<std::string> LoadingSceneArt() {
  // The prefix covers every sprite named in the builder; a picture kept elsewhere would have to be
  // added here.
  return SceneArt::Gather({"Loading/"});
}

void RegisterLoadingScene() {
  engine::Templates::Register(kLoadingScenePath, BuildLoadingScene);
}
