#include "engine/core/time.h"

#include "engine/core/runtime.h"
#include "engine/core/screen.h"

namespace engine {

float Time::deltaTime() {
  return Runtime::Current().deltaTime_;
}
float Time::unscaledDeltaTime() {
  return Runtime::Current().unscaledDeltaTime_;
}
float Time::smoothDeltaTime() {
  return Runtime::Current().smoothDeltaTime_;
}
float Time::fixedDeltaTime() {
  return Runtime::Current().fixedDeltaTime_;
}
float Time::time() {
  return static_cast<float>(Runtime::Current().time_);
}
float Time::unscaledTime() {
  return static_cast<float>(Runtime::Current().unscaledTime_);
}
double Time::realtimeSinceStartup() {
  return Runtime::Current().clock().RealSeconds();
}
int Time::frameCount() {
  return Runtime::Current().frameCount_;
}
float Time::timeScale() {
  return Runtime::Current().timeScale_;
}
void Time::SetTimeScale(float scale) {
  Runtime::Current().timeScale_ = scale < 0 ? 0 : scale;
}

int Screen::width() {
  return Runtime::Current().screenWidth_;
}
int Screen::height() {
  return Runtime::Current().screenHeight_;
}
void Screen::SetSize(int width, int height) {
  Runtime::Current().screenWidth_ = width;
  Runtime::Current().screenHeight_ = height;
}

}  // namespace engine
