#pragma once

namespace engine {

// Frame time of the current runtime.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static double realtimeSinceStartup();
  static int frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace engine
