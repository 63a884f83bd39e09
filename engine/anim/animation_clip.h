#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// One animated value of one object below the animator: keyframes blended linearly, applied by a
// setter, so the clip knows nothing of what it moves (a position, a colour, a sprite index).
struct AnimationTrack {
  struct Key {
    float time;
    float value;
  };
  std::string path;  // child path from the animator's object; empty for the object itself
  std::vector<Key> keys;
  bool stepped = false;  // hold each key until the next (sprite swaps)
  std::function<void(GameObject& target, float value)> apply;

  float Sample(float time) const;
};

struct AnimationEvent {
  float time;
  std::function<void()> call;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

  AnimationClip& AddTrack(AnimationTrack track);
  AnimationClip& AddEvent(float time, std::function<void()> call);

  // Ready-made tracks for the transform.
  static AnimationTrack LocalX(std::string path, std::vector<AnimationTrack::Key> keys);
  static AnimationTrack LocalY(std::string path, std::vector<AnimationTrack::Key> keys);
  static AnimationTrack UniformScale(std::string path, std::vector<AnimationTrack::Key> keys);
  static AnimationTrack RotationZ(std::string path, std::vector<AnimationTrack::Key> keys);

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
