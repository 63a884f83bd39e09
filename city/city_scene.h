#pragma once

inline constexpr const char* kCitySceneName = "City";

// The city: a side-scrolling town, its shop, the coin pill, the minimap and the tutorial.
void BuildCityScene();
