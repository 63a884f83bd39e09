#pragma once

#include <filesystem>
#include <memory>

#include "app/splash/splash_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/art_cache.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "main/scene_registry.h"
#include "support/test_runtime.h"

// Starts the game in `test` as `horlune --headless` starts it, on the splash, with art at a
// 1600x900 window's quality; with `artCache`, art is kept in and read from that folder.
inline void StartAsHeadlessGame(testing_support::TestRuntime& test,
                                const std::filesystem::path* artCache) {
  engine::HeadlessBackend::Install(test.runtime());
  test.runtime().AddSystem(
      std::make_unique<engine::AudioSystem>(std::make_unique<engine::VirtualAudioDriver>()));
  engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
  if (artCache)
    engine::Sprites::UseArtCache(std::make_shared<engine::ArtCache>(*artCache, "bench"));
  RegisterGameScenes();
  test.runtime().LoadSceneNow(kSplashSceneName);
}
