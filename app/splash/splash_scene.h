#pragma once

// The screen fitting knows the splash by this exact name.
inline constexpr const char* kSplashSceneName = "SplashScreen";

// The first scene of the app: the animated day scene with the logo, its music, and the app root.
void BuildSplashScene();
