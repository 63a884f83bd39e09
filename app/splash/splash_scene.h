#pragma once

inline constexpr const char* kSplashSceneName = "SplashScene";

// The first scene of the app: the splash picture and the app root.
void BuildSplashScene();
