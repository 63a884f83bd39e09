/*
 * Builds the animator controller for the splash: a waiting state plus one state per row of the
 * variant table, each with its own clip. A clip joins the motion common to all languages with a
 * car whose direction, colour and pictures come from its row. Each transition starts at the
 * waiting state, so once a variant runs no trigger leads to another. Track paths must match the
 * scene's object names below the animator.
 */
#include "app/splash/splash_animation.h"

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"

namespace {

constexpr float kClipSeconds = 4.0f;
// Half the 4500-unit design width plus half the 520-unit car is 2510, so at 2700 to either side
// the car is wholly outside the design.
constexpr float kCarFarX = 2700.0f;
constexpr const char* kCanvas = "Main Camera/Canvas/";

std::string At(const char* child) {
  return std::string(kCanvas) + child;
}

// How one language's splash differs: the colour of the little car and the way it drives.
struct Variant {
  const char* state;
  // Must equal a string that TriggerFor in the splash screen control returns, or this state is
  // never entered.
  const char* trigger;
  engine::Color carColor;
  bool leftToRight;
};

constexpr Variant kVariants[] = {
    {"English", "isEnglish", engine::Color::Hex(0xe8412c), true},
    {"French", "isFrench", engine::Color::Hex(0x2f7fe0), false},
    {"German", "isGerman", engine::Color::Hex(0xf6b91c), true},
    {"Spanish", "isSpanish", engine::Color::Hex(0x2fb35a), false},
};

// The callback ignores the track's value and just sets the colour, which it holds by value because
// the clip outlives this call.
engine::AnimationTrack Tint(std::string path, engine::Color color) {
  return {std::move(path), {{0, 0}}, true, [color](engine::GameObject& target, float) {
            if (auto* image = target.GetComponent<engine::Image>()) image->SetColor(color);
          }};
}

// The car's pictures for the way it drives; each has its own drawing facing that way.
engine::AnimationTrack Facing(std::string path, std::shared_ptr<const engine::Sprite> picture) {
  return {std::move(path),
          {{0, 0}},
          true,
          [picture = std::move(picture)](engine::GameObject& target, float) {
            if (auto* image = target.GetComponent<engine::Image>()) image->SetSprite(picture);
          }};
}

void AddSharedMotion(engine::AnimationClip& clip) {
  // The logo drops in with a little bounce while the clock on it spins to a new time.
  clip.AddTrack(engine::AnimationClip::UniformScale(
      At("Logo"), {{0, 0}, {0.25f, 0}, {0.6f, 1.12f}, {0.8f, 0.95f}, {1.0f, 1.0f}}));
  clip.AddTrack(engine::AnimationClip::RotationZ(At("Logo/LogoClock/MinuteHand"),
                                                 {{0, 0}, {0.6f, 0}, {3.0f, -720}}));
  // The minute hand's two full turns stand for two hours, so this hand moves 60 degrees over the
  // same interval, as on a real clock.
  clip.AddTrack(engine::AnimationClip::RotationZ(At("Logo/LogoClock/HourHand"),
                                                 {{0, -60}, {0.6f, -60}, {3.0f, -120}}));
  clip.AddTrack(engine::AnimationClip::UniformScale(
      At("Sun"), {{0, 0.9f}, {1.0f, 1.05f}, {2.0f, 0.95f}, {3.0f, 1.05f}, {kClipSeconds, 1.0f}}));
  clip.AddTrack(engine::AnimationClip::LocalX(At("Clouds"), {{0, -160}, {kClipSeconds, 160}}));
}

engine::ClipPtr MakeVariantClip(const Variant& variant) {
  auto clip = std::make_shared<engine::AnimationClip>(variant.state, kClipSeconds, false);
  AddSharedMotion(*clip);
  // The end mirrors the start: French drives from 2700 to -2700 between 0.4 and 3.6 seconds.
  const float from = variant.leftToRight ? -kCarFarX : kCarFarX;
  clip->AddTrack(
      engine::AnimationClip::LocalX(At("Car"), {{0, from}, {0.4f, from}, {3.6f, -from}}));
  // Only the body bobs; the details get no such track and keep their height within the car.
  clip->AddTrack(engine::AnimationClip::LocalY(
      At("Car/CarBody"),
      {{0, 0}, {0.5f, 6}, {1.0f, 0}, {1.5f, 6}, {2.0f, 0}, {2.5f, 6}, {3.0f, 0}}));
  clip->AddTrack(Tint(At("Car/CarBody"), variant.carColor));
  const char* suffix = variant.leftToRight ? "" : "_left";
  clip->AddTrack(Facing(At("Car/CarBody"),
                        engine::Sprites::Load(std::string("Splash/splash_car_body") + suffix)));
  clip->AddTrack(Facing(At("Car/CarDetails"),
                        engine::Sprites::Load(std::string("Splash/splash_car_details") + suffix)));
  return clip;
}

// Before a trigger arrives everything waits where the animation starts.
engine::ClipPtr MakeStillClip() {
  auto clip = std::make_shared<engine::AnimationClip>("Still", 0.0f, false);
  clip->AddTrack(engine::AnimationClip::UniformScale(At("Logo"), {{0, 0}}));
  // The right-to-left variants start at 2700 instead; that jump stays out of view because both
  // places lie outside the design.
  clip->AddTrack(engine::AnimationClip::LocalX(At("Car"), {{0, -kCarFarX}}));
  return clip;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> MakeSplashController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->defaultState = "Still";
  controller->states.push_back({"Still", MakeStillClip(), 1.0f});
  for (const Variant& variant : kVariants) {
    controller->states.push_back({variant.state, MakeVariantClip(variant), 1.0f});
    controller->transitions.push_back(
        {"Still", variant.state, {{engine::AnimatorCondition::Kind::Trigger, variant.trigger}}});
  }
  return controller;
}
