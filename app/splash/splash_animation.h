#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

// The splash animation: a still first state and four language variants, entered by the triggers
// "isEnglish", "isFrench", "isGerman" and "isSpanish". Tracks are paths below the object that
// carries the animator, whose child is "Main Camera".
std::shared_ptr<engine::AnimatorController> MakeSplashController();
