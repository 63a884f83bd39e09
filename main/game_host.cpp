#include "main/game_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/splash/splash_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_driver.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/app_info.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_saver.h"
#include "engine/render/art_cache.h"
#include "engine/render/sprites.h"
#include "main/developer_backend.h"
#include "main/layer_links.h"
#include "main/pellmoor_membership_app.h"
#include "main/scene_registry.h"
#include "membership/transport/membership_exception.h"
#include "services/language/language_fonts.h"
#include "services/ui/narrow_landscape_ui_bootstrap.h"
#include "services/ui/near_square_canvas_fit.h"

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// Longer frames (a stall, a debugger) are taken as this much, so the game never jumps ahead.
constexpr float kLongestFrameSeconds = 0.1f;

// Before the first scene, so that the saved parent is restored while the splash shows. A game
// that cannot start the membership layer still runs, without it. Minimising and restoring the
// window reach its host as pause and resume.
void StartMembership() {
  try {
    PellmoorMembershipApp::Initialize();
  } catch (const MembershipException& failure) {
    engine::Log::Warning("[Membership] not started: " + failure.Code());
  }
}

void StartGame(engine::Runtime& runtime, const LaunchOptions& options) {
  if (options.dataDir) engine::DataFolder::Set(*options.dataDir);
  engine::Sprites::SetSvgQuality(ArtQualityFor(options.windowWidth, options.windowHeight));
  // A second start rasterises nothing it has rasterised before.
  if (auto cacheFolder = engine::ArtCache::DefaultFolder()) {
    engine::Sprites::UseArtCache(
        std::make_shared<engine::ArtCache>(*cacheFolder, engine::AppInfo::Version()));
  }
  engine::Log::Info("Data folder: " + engine::DataFolder::Path().string());
  runtime.AddSystem(std::make_unique<engine::Physics2DSystem>());
  engine::PrefsSaver::Install(runtime);
  ConnectLayers();
  DeveloperBackend::InstallReachability(
      DeveloperBackend::Apply(DeveloperBackend::FromEnvironment()),
      options.headless ? DeveloperBackend::MachineRoutes::Ignored
                       : DeveloperBackend::MachineRoutes::Read);
  RegisterGameScenes();
  StartMembership();
  NearSquareCanvasFit::Install();
  runtime.LoadSceneNow(kSplashSceneName);
  // Once the first scene exists and before its first frame: from here on every scene gets the
  // fonts of wide scripts and the layout of the screen's shape as it loads.
  LanguageFonts::Install();
  NarrowLandscapeUIBootstrap::Init();
}

// A closing window waits for nothing it can leave to the system: the last changes are written
// whole, once, after every quit handler has had its say.
void FinishGame(engine::Runtime& runtime) {
  runtime.SendApplicationQuit();
  engine::Prefs::SaveBeforeQuit();
}

int RunHeadless(const LaunchOptions& options) {
  // Headless time is virtual: every frame is exactly 1/60 s, whatever the machine does.
  auto clock = std::make_shared<engine::ManualClock>(
      std::chrono::system_clock::now(),
      engine::SystemClock().LocalOffsetMinutes(std::chrono::system_clock::now()));
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.clock = clock;
  runtimeOptions.screenWidth = options.windowWidth;
  runtimeOptions.screenHeight = options.windowHeight;
  engine::Runtime runtime(runtimeOptions);
  engine::HeadlessBackend& backend =
      engine::HeadlessBackend::Install(runtime, {options.windowWidth, options.windowHeight, false});
  runtime.AddSystem(
      std::make_unique<engine::AudioSystem>(std::make_unique<engine::VirtualAudioDriver>()));
  StartGame(runtime, options);
  for (int frame = 0; (options.frames == 0 || frame < options.frames) && !runtime.quitRequested();
       ++frame) {
    clock->Advance(kHeadlessFrameSeconds);
    runtime.Step(kHeadlessFrameSeconds);
  }
  bool shotSaved = !options.screenshot || backend.SaveScreenshot(*options.screenshot);
  FinishGame(runtime);
  return shotSaved ? 0 : 3;
}

int RunWindowed(const LaunchOptions& options) {
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.screenWidth = options.windowWidth;
  runtimeOptions.screenHeight = options.windowHeight;
  engine::Runtime runtime(runtimeOptions);
  engine::SdlBackend* backend =
      engine::SdlBackend::Install(runtime, {options.windowWidth, options.windowHeight});
  if (!backend) return 2;
  runtime.AddSystem(std::make_unique<engine::AudioSystem>(engine::SdlMixerDriver::OpenOrVirtual()));
  StartGame(runtime, options);
  auto last = std::chrono::steady_clock::now();
  while (!runtime.quitRequested()) {
    auto now = std::chrono::steady_clock::now();
    float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    runtime.Step(std::min(delta, kLongestFrameSeconds));
    if (!runtime.quitRequested()) backend->WaitForNextFrame();
  }
  EndClosedGame(runtime, 0);
}

}  // namespace

void EndClosedGame(engine::Runtime& runtime, int exitCode) {
  FinishGame(runtime);
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

float ArtQualityFor(int windowWidth, int windowHeight) {
  float scale = std::max(windowWidth / 1920.0f, windowHeight / 1080.0f);
  return std::clamp(scale * 1.25f, 0.75f, engine::Sprites::kDefaultSvgQuality);
}

int RunGame(const LaunchOptions& options) {
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}
