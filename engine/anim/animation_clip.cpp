#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

float AnimationTrack::Sample(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  auto previous = next - 1;
  if (stepped) return previous->value;
  float span = next->time - previous->time;
  float blend = span > 0.0f ? (time - previous->time) / span : 1.0f;
  return previous->value + (next->value - previous->value) * blend;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
  tracks_.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> call) {
  events_.push_back({time, std::move(call)});
  std::sort(events_.begin(), events_.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return *this;
}

namespace {

AnimationTrack Make(std::string path, std::vector<AnimationTrack::Key> keys,
                    std::function<void(GameObject&, float)> apply) {
  return {std::move(path), std::move(keys), false, std::move(apply)};
}

}  // namespace

AnimationTrack AnimationClip::LocalX(std::string path, std::vector<AnimationTrack::Key> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& o, float v) {
    Vec3 p = o.transform().localPosition();
    o.transform().SetLocalPosition({v, p.y, p.z});
  });
}

AnimationTrack AnimationClip::LocalY(std::string path, std::vector<AnimationTrack::Key> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& o, float v) {
    Vec3 p = o.transform().localPosition();
    o.transform().SetLocalPosition({p.x, v, p.z});
  });
}

AnimationTrack AnimationClip::UniformScale(std::string path,
                                           std::vector<AnimationTrack::Key> keys) {
  return Make(std::move(path), std::move(keys), [](GameObject& o, float v) {
    o.transform().SetLocalScale({v, v, 1});
  });
}

AnimationTrack AnimationClip::RotationZ(std::string path, std::vector<AnimationTrack::Key> keys) {
  return Make(std::move(path), std::move(keys),
              [](GameObject& o, float v) { o.transform().SetLocalEulerZ(v); });
}

}  // namespace engine
