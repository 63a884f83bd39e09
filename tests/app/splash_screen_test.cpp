#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/lobby/main_scene.h"
#include "app/music/central_bgm_control.h"
#include "app/root/central_control.h"
#include "app/splash/splash_scene.h"
#include "app/splash/splash_screen_control.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/raw_image.h"
#include "engine/render/sprites.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

// The app's first scene as it starts, in a stored language, with a splash clip of a chosen length.
class SplashRig {
 public:
  explicit SplashRig(int language, const std::filesystem::path& resources = {}) {
    if (!resources.empty()) engine::Resources::SetRoot(resources);
    engine::SceneManager::Register(kSplashSceneName, BuildSplashScene);
    engine::SceneManager::Register(kMainSceneName, BuildMainScene);
    engine::Prefs::SetInt("Language", language);
    test.runtime().LoadSceneNow(kSplashSceneName);
    control = GameObject::Find("SplashScreen")->GetComponent<SplashScreenControl>();
    control->bgm->clip = engine::AudioClip::CreateSilent("Splash", 5.0f);
  }

  GameObject* DefaultLogo() const {
    return &control->splashscreen_Animator->transform()
                .Find(SplashScreenControl::kDefaultLogoPath)
                ->gameObject();
  }
  GameObject* LocalizedLogo() const {
    engine::Transform* logo = DefaultLogo()->parent()->transform().Find("LocalizedLogo");
    return logo ? &logo->gameObject() : nullptr;
  }
  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }

  testing_support::TestRuntime test;
  SplashScreenControl* control = nullptr;
};

TEST(SplashScreenTest, EachLanguagePlaysItsVariant) {
  const char* expected[] = {"English", "French",  "German", "Spanish",
                            "English", "English", "English"};
  for (int language = 0; language < 7; ++language) {
    SplashRig splash(language);
    splash.test.Step();
    EXPECT_EQ(splash.control->splashscreen_Animator->currentState(), expected[language])
        << "language " << language;
    CentralControl* root = CentralControl::Instance();
    EXPECT_EQ(root->SceneLabel, SceneLabelEnum::SPLASHSCREEN);
    EXPECT_FALSE(root->playerUI->activeSelf()) << "the badge stays hidden on the splash";
  }
}

TEST(SplashScreenTest, TheLobbyLoadsOneSecondBeforeTheSplashMusicEnds) {
  for (float clipSeconds : {5.0f, 2.5f}) {
    SplashRig splash(0);
    splash.control->bgm->clip = engine::AudioClip::CreateSilent("Splash", clipSeconds);
    splash.test.Step();
    splash.test.StepSeconds(clipSeconds - 1.0f - 0.05f);
    EXPECT_EQ(splash.ActiveScene(), kSplashSceneName) << clipSeconds;
    splash.test.StepSeconds(0.1f);
    EXPECT_EQ(splash.ActiveScene(), kMainSceneName) << clipSeconds;
    EXPECT_TRUE(CentralControl::Instance()->CentralBGM()->enabled())
        << "the music player is switched on for the lobby";
  }
}

// The lobby's pictures are read while the splash plays, one a frame, so that no frame on the way
// stalls on them: unprepared, the lobby would read all of them in the frame it is built.
TEST(SplashScreenTest, TheLobbysArtIsLoadedAheadAPictureAFrame) {
  SplashRig splash(0);
  ASSERT_GT(MainSceneArt().size(), 10u);
  int frames = 0;
  int mostInAFrame = 0;
  int lobbyFramesLeft = 2;
  while (lobbyFramesLeft > 0 && frames++ < 600) {
    // However fast the worker is, it has made what it was given before the next frame.
    engine::Sprites::WaitForBackgroundWork();
    const int before = engine::Sprites::ReadsFromFiles();
    splash.test.Step();
    mostInAFrame = std::max(mostInAFrame, engine::Sprites::ReadsFromFiles() - before);
    // The frame that builds the lobby, then its first drawn one.
    if (splash.ActiveScene() == kMainSceneName) --lobbyFramesLeft;
  }
  ASSERT_EQ(lobbyFramesLeft, 0) << "the lobby never opened";
  EXPECT_EQ(mostInAFrame, 1);
  for (const std::string& path : MainSceneArt()) {
    const int before = engine::Sprites::ReadsFromFiles();
    engine::Sprites::Load(path);
    EXPECT_EQ(engine::Sprites::ReadsFromFiles(), before) << path << " was not loaded ahead";
  }
}

// Once the lobby shows, nothing holds the splash's pictures, while the art that stays on screen
// (the lobby's, the player badge's) is still in memory.
TEST(SplashScreenTest, TheSplashsOwnArtGoesWithItsScene) {
  SplashRig splash(0);
  std::weak_ptr<const engine::Texture> day = engine::Sprites::Load("Splash/splash_day")->texture();
  std::weak_ptr<const engine::Texture> car =
      engine::Sprites::Load("Splash/splash_car_body_left")->texture();
  int frames = 0;
  while (splash.ActiveScene() != kMainSceneName && frames++ < 600) splash.test.Step();
  ASSERT_EQ(splash.ActiveScene(), kMainSceneName) << "the lobby never opened";
  splash.test.Step(2);
  EXPECT_TRUE(day.expired());
  EXPECT_TRUE(car.expired());

  const int before = engine::Sprites::ReadsFromFiles();
  engine::Sprites::Load("UI/badge");
  for (const std::string& path : MainSceneArt()) engine::Sprites::Load(path);
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), before);
}

TEST(SplashScreenTest, WithoutItsMusicTheSplashStillMovesOn) {
  testing_support::LogCapture log;
  SplashRig splash(0);
  splash.control->bgm->clip = nullptr;
  splash.test.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The splash has no music clip"));
  splash.test.StepSeconds(SplashScreenControl::kSplashSecondsWithoutMusic - 1.0f + 0.05f);
  EXPECT_EQ(splash.ActiveScene(), kMainSceneName);
}

TEST(SplashScreenTest, GermanKeepsTheDefaultLogo) {
  SplashRig splash(2);
  splash.test.Step();
  EXPECT_EQ(splash.control->splashscreen_Animator->currentState(), "German");
  EXPECT_TRUE(splash.DefaultLogo()->activeSelf());
  EXPECT_EQ(splash.LocalizedLogo(), nullptr);
}

TEST(SplashScreenTest, JapaneseAndChinesePopInTheirOwnLogo) {
  for (int language : {4, 5, 6}) {
    SplashRig splash(language);
    splash.test.Step();
    EXPECT_EQ(splash.control->splashscreen_Animator->currentState(), "English");
    GameObject* localized = splash.LocalizedLogo();
    ASSERT_NE(localized, nullptr) << language;
    GameObject* logo = splash.DefaultLogo();
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_TRUE(localized->activeSelf());
    EXPECT_EQ(localized->GetSiblingIndex(), logo->GetSiblingIndex() + 1);
    EXPECT_EQ(localized->layer(), logo->layer());
    auto* image = localized->GetComponent<engine::RawImage>();
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_FALSE(image->raycastTarget());
    const engine::Transform& rect = localized->transform();
    EXPECT_EQ(rect.anchoredPosition(),
              (logo->transform().anchoredPosition() + engine::Vec2{0, 340}));
    EXPECT_EQ(rect.anchorMin(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect.pivot(), (engine::Vec2{0.5f, 0.5f}));

    splash.test.StepSeconds(1.3f);
    EXPECT_EQ(rect.localScale().x, 0.0f) << "waits before popping in";
    float peak = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
      splash.test.Step();
      peak = std::max(peak, rect.localScale().x);
    }
    EXPECT_NEAR(peak, 1.08f, 0.01f);
    EXPECT_EQ(rect.localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(splash.control->logoEntrance);

    // Asked again in a language without its own logo, the default one comes back.
    engine::Prefs::SetInt("Language", 2);
    splash.control->PlaySplashScreen();
    EXPECT_FALSE(localized->activeSelf());
    EXPECT_TRUE(logo->activeSelf());
  }
}

TEST(SplashScreenTest, AMissingLocalizedLogoIsReportedAndTheDefaultStays) {
  testing_support::TempFolder emptyResources;
  testing_support::LogCapture log;
  SplashRig splash(4, emptyResources.path());
  splash.test.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing localized splash logo: ja"));
  EXPECT_TRUE(splash.DefaultLogo()->activeSelf());
  EXPECT_EQ(splash.LocalizedLogo(), nullptr);
  EXPECT_FALSE(splash.control->logoEntrance);
}

TEST(SplashScreenTest, TheLocalizedLogoFitsInFifteenHundredBySevenHundredSixty) {
  struct Case {
    int width, height;
    engine::Vec2 shown;
  };
  for (const Case& c :
       {Case{3000, 1000, {1500, 500}}, Case{1000, 1520, {500, 760}}, Case{750, 380, {1500, 760}}}) {
    testing_support::TempFolder resources;
    std::filesystem::create_directories(resources.path() / "ZovLogos");
    std::ofstream(resources.path() / "ZovLogos" / "ja.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << c.width << "\" height=\""
        << c.height << "\"><rect width=\"" << c.width << "\" height=\"" << c.height
        << "\" fill=\"#ff0000\"/></svg>";
    SplashRig splash(4, resources.path());
    splash.test.Step();
    ASSERT_NE(splash.LocalizedLogo(), nullptr) << c.width << "x" << c.height;
    const engine::Vec2 size = splash.LocalizedLogo()->transform().sizeDelta();
    EXPECT_NEAR(size.x, c.shown.x, 0.5f) << c.width << "x" << c.height;
    EXPECT_NEAR(size.y, c.shown.y, 0.5f) << c.width << "x" << c.height;
  }
}

}  // namespace
