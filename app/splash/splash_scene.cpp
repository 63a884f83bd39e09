#include "app/splash/splash_scene.h"

#include "app/loading/loading_scene.h"
#include "app/loading/scene_preparation.h"
#include "app/lobby/main_scene.h"
#include "app/music/music_clips.h"
#include "app/review/in_app_review_control.h"
#include "app/root/central_control_object.h"
#include "app/root/reward_objects.h"
#include "app/splash/splash_animation.h"
#include "app/splash/splash_screen_control.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/load_ahead.h"
#include "engine/platform/resources.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"
#include "services/spoken_time/common_used.h"
#include "services/ui/ui_builder.h"

namespace {

// The splash is drawn for a canvas 2048 units high and 4500 wide; narrower screens crop the sides.
constexpr engine::Vec2 kDesign{4500, 2048};
constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);

engine::Image* Picture(const char* name, engine::GameObject* parent, const ui::Placement& at,
                       const char* sprite) {
  engine::Image* image = ui::MakeImage(name, parent, at, sprite);
  image->SetRaycastTarget(false);
  return image;
}

engine::GameObject* BuildCanvas(engine::GameObject* camera) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", camera);
  ui::MakeCanvas(canvas, 0);
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution(kDesign);
  scaler->SetMatchWidthOrHeight(1.0f);
  return canvas;
}

void BuildScenery(engine::GameObject* canvas) {
  Picture("Day", canvas, ui::At(0.5f, 0.5f, {0, 0}, kDesign), "Splash/splash_day");
  Picture("Sun", canvas, ui::At(0.5f, 0.5f, {760, 740}, {400, 400}), "Splash/splash_sun");
  engine::GameObject* clouds = ui::MakeRect("Clouds", canvas, ui::At(0.5f, 0.5f, {0, 0}, {10, 10}));
  Picture("CloudA", clouds, ui::At(0.5f, 0.5f, {-1450, 620}, {560, 250}), "Splash/splash_cloud");
  Picture("CloudB", clouds, ui::At(0.5f, 0.5f, {-820, 900}, {420, 190}), "Splash/splash_cloud");
  Picture("CloudC", clouds, ui::At(0.5f, 0.5f, {950, 520}, {480, 215}), "Splash/splash_cloud");
  Picture("StaticRoad", canvas, ui::At(0.5f, 0.5f, {0, -560}, {kDesign.x, 280}),
          "Splash/splash_road");
  engine::GameObject* car = ui::MakeRect("Car", canvas, ui::At(0.5f, 0.5f, {0, -500}, {520, 260}));
  Picture("CarBody", car, ui::Fill(), "Splash/splash_car_body");
  Picture("CarDetails", car, ui::Fill(), "Splash/splash_car_details");
  // The whole design, so that a wide screen grows the strip with the sky behind it.
  engine::GameObject* front = ui::MakeRect("Front", canvas, ui::At(0.5f, 0.5f, {0, 0}, kDesign));
  Picture("FrontStrip", front, ui::At(0.5f, 0, {0, 190}, {kDesign.x, 380}), "Splash/splash_front");
}

engine::Text* BuildLogo(engine::GameObject* canvas) {
  engine::GameObject* logo =
      ui::MakeRect("Logo", canvas, ui::At(0.5f, 0.5f, {0, 160}, {1500, 760}));
  engine::Image* clock = Picture("LogoClock", logo, ui::At(0.5f, 0.5f, {0, 120}, {520, 520}),
                                 "Splash/splash_logo_clock");
  for (const char* hand : {"HourHand", "MinuteHand"}) {
    const bool hour = hand[0] == 'H';
    engine::Image* image =
        Picture(hand, &clock->gameObject(),
                ui::At(0.5f, 0.5f, {0, 0}, {hour ? 40.0f : 28.0f, hour ? 150.0f : 210.0f}),
                hour ? "Splash/splash_hour_hand" : "Splash/splash_minute_hand");
    // Hands turn about their foot on the clock's centre.
    image->transform().SetPivot({0.5f, 0.1f});
  }
  Picture("Cap", &clock->gameObject(), ui::At(0.5f, 0.5f, {0, 0}, {44, 44}), "Splash/splash_cap");
  engine::Text* title =
      ui::MakeText("app_name", logo, ui::At(0.5f, 0.5f, {0, -250}, {1500, 300}), "", 200, kInk);
  title->SetResizeTextForBestFit(true);
  title->SetResizeTextMinSize(80);
  title->SetResizeTextMaxSize(200);
  title->SetShadow(engine::TextShadow{engine::Color{1, 1, 1, 0.85f}, {6, -6}});
  return title;
}

// The vector art of the splash and what the shell's own objects built under it show at once;
// their hidden parts' comes when those are shown.
std::vector<std::string> SplashArt() {
  std::vector<std::string> art = engine::Resources::List("Splash", {".svg"});
  for (std::string& picture : reward_objects::ArtShownAtStart()) art.push_back(std::move(picture));
  return art;
}

// What the lobby opens with, and the loading overlay it leaves under.
std::vector<std::string> LobbyArt() {
  std::vector<std::string> art = MainSceneArt();
  for (std::string& path : LoadingSceneArt()) art.push_back(std::move(path));
  return art;
}

// Handed to the workers before anything is built, the splash's first: the build takes its
// pictures in as it goes, and the workers go on with the lobby's meanwhile and while the splash
// plays.
void StartArtAhead(const std::vector<std::string>& splashArt) {
  // The overlay shows in the frame of the tap that asks for another scene: read again then, it
  // would make that frame long.
  engine::Sprites::KeepReady(LoadingSceneArt());
  engine::Sprites::StartAhead(splashArt);
  engine::Sprites::StartAhead(LobbyArt());
}

// What the lobby loads as it opens, while the splash plays: its art taken in from the workers a
// picture a frame, the clock's voice clips a handful a frame. Its first frame then only builds,
// and the loading overlay it leaves under is ready to show. Last, what of the splash's folders
// the build did not draw, so that nothing stays on the workers.
void LoadLobbyAhead(engine::LoadAhead& ahead, std::vector<std::string> splashArt) {
  for (std::string& path : LobbyArt())
    ahead.QueueUntilDone([path = std::move(path)] { return ScenePreparation::TakeIn(path); });
  constexpr std::size_t kClipsPerFrame = 8;
  std::vector<std::string> clips = CommonUsed::TimeClipPaths();
  for (std::size_t first = 0; first < clips.size(); first += kClipsPerFrame) {
    std::vector<std::string> batch(clips.begin() + first,
                                   clips.begin() + std::min(clips.size(), first + kClipsPerFrame));
    ahead.Queue([batch = std::move(batch)] {
      for (const std::string& clip : batch) engine::AudioClips::Load(clip);
    });
  }
  for (std::string& path : splashArt)
    ahead.QueueUntilDone([path = std::move(path)] { return engine::Sprites::LoadAhead(path); });
}

}  // namespace

void BuildSplashScene() {
  std::vector<std::string> splashArt = SplashArt();
  StartArtAhead(splashArt);
  engine::GameObject* splash = engine::GameObject::Create("Splash");
  auto* animator = splash->AddComponent<engine::Animator>();

  engine::GameObject* camera = engine::GameObject::Create("Main Camera", splash);
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Hex(0x7fd3f5));
  engine::GameObject* canvas = BuildCanvas(camera);
  BuildScenery(canvas);
  engine::Text* title = BuildLogo(canvas);
  animator->SetController(MakeSplashController());

  BuildCentralControl();
  // Loaded before the settings screen can open, which is when it may ask for a rating.
  engine::GameObject::Create("InAppReview")->AddComponent<InAppReviewControl>();

  engine::GameObject* controlObject = engine::GameObject::Create("SplashScreen");
  auto* bgm = controlObject->AddComponent<engine::AudioSource>();
  bgm->clip = engine::AudioClips::Load(MusicClips::kSplash);
  bgm->volume = 0.4f;
  LoadLobbyAhead(*controlObject->AddComponent<engine::LoadAhead>(), std::move(splashArt));
  auto* control = controlObject->AddComponent<SplashScreenControl>();
  control->bgm = bgm;
  control->splashscreen_Animator = animator;
  control->title = title;
}
