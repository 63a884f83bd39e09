#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"

// The resource path of the loading overlay's template.
inline constexpr const char* kLoadingScenePath = "MainPrefs/LoadingScene";

// The loading overlay: a full-screen picture that takes every tap, with a ticking alarm clock and
// three hopping dots.
engine::GameObject* BuildLoadingScene(engine::GameObject* parent);

// The overlay's pictures.
std::vector<std::string> LoadingSceneArt();

// Registers the overlay's template under kLoadingScenePath.
void RegisterLoadingScene();
