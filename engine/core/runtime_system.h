#pragma once

namespace engine {

// A per-frame service of the runtime: input dispatch, physics, rendering, audio. The core loop
// knows only these hooks, so it depends on none of the services.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // Before any Start or Update of the frame: events and input delivery.
  virtual void EarlyUpdate() {}
  // After the components' FixedUpdate of each fixed step.
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  // After LateUpdate: drawing and audio bookkeeping.
  virtual void PostLateUpdate() {}
  // After destroys and scene loads took effect.
  virtual void EndFrame() {}
};

}  // namespace engine
