#pragma once

#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "support/test_runtime.h"

namespace main_tests {

// Starts as the game does, splash first, on a headless window of the given size, then opens
// `scene` and lets it run for `seconds`.
engine::HeadlessBackend& OpenSceneAsTheGameDoes(testing_support::TestRuntime& test,
                                                const std::string& scene, int width, int height,
                                                float seconds);

}  // namespace main_tests
