#include "services/ui/narrow_landscape_ui_bootstrap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "services/ui/fit_canvas.h"
#include "services/ui/near_square_background_cover.h"
#include "services/ui/near_square_canvas_fit.h"
#include "services/ui/near_square_top_pin.h"
#include "services/ui/screen_fit_record.h"
#include "services/ui/screen_refit.h"
#include "services/ui/screen_shape.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The app root's badge and reward button live across loads, so their authored values are kept
// from the first narrow lobby and every later layout is computed from them.
struct Authored {
  float rewardX = std::numeric_limits<float>::quiet_NaN();
  std::optional<Vec3> rewardScale;
  std::optional<Vec3> nameBarScale;
  bool installed = false;
};

Authored& Recorded() {
  static engine::ProcessLocal<Authored> authored;
  return *authored;
}

constexpr float kBackdropTolerance = 1.001f;
constexpr float kBackdropMinWidth = 4400.0f;

bool IsSplash(std::string_view scene) {
  return scene.starts_with("SplashScreen");
}

bool IsGameScene(std::string_view scene) {
  return scene != "MainScene" && !IsSplash(scene);
}

float DesignCanvasWidth() {
  return screen_shape::DesignCanvasWidth(engine::Screen::width(), engine::Screen::height());
}

// The first active object named `first` that has the active descendant `rest` (itself when
// `rest` is empty).
GameObject* FindPathBelow(GameObject& object, std::string_view first, std::string_view rest) {
  if (!object.activeSelf()) return nullptr;
  if (object.name() == first) {
    GameObject* found = rest.empty() ? &object : object.FindChild(rest);
    if (found && found->activeInHierarchy()) return found;
  }
  for (const auto& child : object.children())
    if (GameObject* found = FindPathBelow(*child, first, rest)) return found;
  return nullptr;
}

// A path may start at any active object of the loaded scenes, not only at a root; the scene
// being fitted is searched before the objects kept across loads.
GameObject* Find(std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  engine::Runtime& runtime = engine::Runtime::Current();
  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.keptScene()})
    for (const auto& root : scene->roots())
      if (GameObject* found = FindPathBelow(*root, first, rest)) return found;
  return nullptr;
}

GameObject* AppRoot() {
  return GameObject::Find("CentralControl");
}

GameObject* RectChild(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (const auto& child : parent->children())
    if (child->name() == name) return child->transform().isRect() ? child.get() : nullptr;
  return nullptr;
}

GameObject* Child(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (const auto& child : parent->children())
    if (child->name() == name) return child.get();
  return nullptr;
}

template <class Visit>
void ForEachBelow(GameObject& object, const Visit& visit) {
  visit(object);
  for (const auto& child : object.children()) ForEachBelow(*child, visit);
}

template <class Visit>
void ForEachSpriteBelow(GameObject& object, const Visit& visit) {
  ForEachBelow(object, [&](GameObject& o) {
    for (auto* renderer : o.GetComponents<engine::SpriteRenderer>()) visit(*renderer);
  });
}

void ScaleXY(GameObject& object, float factor) {
  ScreenFitRecord::Of(object);
  Vec3 s = object.transform().localScale();
  object.transform().SetLocalScale({s.x * factor, s.y * factor, s.z});
}

void SetScaleXY(GameObject& object, float factor) {
  object.transform().SetLocalScale({factor, factor, 1});
}

void SetAnchoredX(GameObject& object, float x) {
  object.transform().SetAnchoredPosition({x, object.transform().anchoredPosition().y});
}

void HoldAtEdge(std::string_view path, float direction) {
  NearSquareTopPin::Apply(Find(path), direction);
}

// The factor that makes a rectangle of this size cover a design-high canvas on this screen.
float CoverFactor(float width, float height) {
  return std::max(DesignCanvasWidth() / width, screen_shape::DesignHeight / height);
}

// The wide clocks grow into the height a wide screen leaves them; a canvas that keeps less than
// its design height there (one that blends width and height) has no room to spare.
float WideClockFactor(GameObject* canvas) {
  float height = 0.0f;
  float designHeight = 0.0f;
  FitCanvas measure;
  if (!canvas || !measure.Measure(*canvas, height, designHeight))
    return NarrowLandscapeUIBootstrap::WideClockScale;
  return NarrowLandscapeUIBootstrap::WideClockScale * std::min(1.0f, height / designHeight);
}

}  // namespace

void NarrowLandscapeUIBootstrap::Init() {
  Authored& authored = Recorded();
  if (authored.installed) return;
  authored.installed = true;
  engine::SceneManager::sceneLoaded().Connect(&NarrowLandscapeUIBootstrap::Apply);
  ScreenRefit::Install();
  Apply(engine::SceneManager::GetActiveScene());
}

void NarrowLandscapeUIBootstrap::Apply(engine::Scene& scene) {
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  const bool narrow = screen_shape::IsNarrowLandscape(width, height);
  if (scene.name() == "MainScene" && !narrow) RestoreMainSceneOverlay();
  if (narrow) ApplyNarrow(scene.name());
  // The canvas fit makes game canvases taller up to 4:3, a little past the narrow shapes.
  if (NearSquareCanvasFit::Fits(width, height) && IsGameScene(scene.name())) HoldGameEdges();
  if (screen_shape::IsWiderThanDesign(width, height)) ApplyWide(scene.name());
}

void NarrowLandscapeUIBootstrap::ApplyNarrow(std::string_view scene) {
  if (scene == "MainScene") {
    ApplyMainScene();
  } else if (scene == "DigitalToAnalog") {
    for (const char* panel : {"DigitalToAnalogChoices", "AnalogToDigitalChoices"})
      for (const char* choice : {"Choice1", "Choice2"})
        HoldAtEdge(std::string("Canvas/") + panel + "/" + choice, -1.0f);
    HoldAtEdge("Canvas/ItemEffect", 1.0f);
  } else if (scene == "TakeTheQuiz") {
    GameObject* canvas = Find("Canvas");
    ScaleChild(canvas, "Clocks", TakeTheQuizClocksScale);
    RaiseChild(canvas, "Clocks", TakeTheQuizNarrowRaise);
  } else if (scene == "TimePuzzle" || scene == "TimePuzzleMain") {
    HoldAtEdge("Canvas/Spotlight", 1.0f);
    HoldAtEdge("Canvas/Sportlight", 1.0f);
  }
}

void NarrowLandscapeUIBootstrap::HoldGameEdges() {
  // The night tint of the clock games lies over the whole background, so it grows with it.
  for (const char* path : {"Canvas/GameBackground", "Canvas/NightRoom"})
    if (GameObject* background = Find(path)) NearSquareBackgroundCover::Apply(background);
  HoldAtEdge("Canvas/Correct", 1.0f);
  HoldAtEdge("Canvas/Wrong", 1.0f);
}

void NarrowLandscapeUIBootstrap::ApplyWide(std::string_view scene) {
  if (scene == "MainScene") {
    ApplyMainSceneWide();
  } else if (scene == "SplashScreen") {
    ApplySplashScreenWide();
  } else if (scene == "SetTheTime") {
    GameObject* canvas = Find("Canvas");
    ScaleChild(canvas, "Clock", WideClockFactor(canvas));
  } else if (scene == "TakeTheQuiz") {
    GameObject* canvas = Find("Canvas");
    ScaleChild(canvas, "Clocks", WideClockFactor(canvas));
    RaiseChild(canvas, "Clocks", TakeTheQuizWideRaise);
  }
  if (IsGameScene(scene)) CoverWideBackdrops();
}

void NarrowLandscapeUIBootstrap::ApplyMainScene() {
  GameObject* ui = Find("Canvas/UI");
  if (ui) {
    for (const auto& child : ui->children()) {
      ScreenFitRecord::Of(*child);
      SetScaleXY(*child, MainSceneShrink);
    }
  }
  GameObject* root = AppRoot();
  if (!root) return;
  Authored& authored = Recorded();
  GameObject* reward = FindRewardButton();
  if (reward) {
    if (!authored.rewardScale) authored.rewardScale = reward->transform().localScale();
    SetScaleXY(*reward, MainSceneShrink);
  }
  GameObject* badge = RectChild(root, "Player");
  if (badge) {
    if (!authored.nameBarScale) authored.nameBarScale = badge->transform().localScale();
    SetScaleXY(*badge, MainSceneNameBarScale);
  }
  // The row is placed by its right edges: the clock button keeps its gap to the smaller city
  // button.
  GameObject* city = RectChild(ui, "CityButton");
  GameObject* clock = RectChild(ui, "ChangeClockButton");
  if (!city || !clock) return;
  const float cityX = city->transform().anchoredPosition().x;
  const float cityW = city->transform().rect().width;
  const float gap = cityX - cityW - clock->transform().anchoredPosition().x;
  ScreenFitRecord::Of(*clock);
  SetAnchoredX(*clock, cityX - MainSceneShrink * cityW - gap);
  if (!reward || !badge) return;
  if (std::isnan(authored.rewardX)) authored.rewardX = reward->transform().anchoredPosition().x;
  // Our reward button sits right of the badge: it keeps its gap to the smaller badge.
  const engine::Transform& bar = badge->transform();
  const engine::Transform& button = reward->transform();
  const float badgeShift = (1.0f - MainSceneNameBarScale) * bar.rect().width * (1.0f - bar.pivot().x);
  const float ownShift = (1.0f - MainSceneShrink) * button.rect().width * button.pivot().x;
  SetAnchoredX(*reward, authored.rewardX - badgeShift - ownShift);
}

void NarrowLandscapeUIBootstrap::RestoreMainSceneOverlay() {
  if (!AppRoot()) return;
  const Authored& authored = Recorded();
  if (GameObject* reward = FindRewardButton()) {
    if (authored.rewardScale) reward->transform().SetLocalScale(*authored.rewardScale);
    if (!std::isnan(authored.rewardX)) SetAnchoredX(*reward, authored.rewardX);
  }
  if (GameObject* badge = RectChild(AppRoot(), "Player"); badge && authored.nameBarScale)
    badge->transform().SetLocalScale(*authored.nameBarScale);
}

GameObject* NarrowLandscapeUIBootstrap::FindRewardButton() {
  GameObject* root = AppRoot();
  if (!root) return nullptr;
  GameObject* found = nullptr;
  ForEachBelow(*root, [&](GameObject& object) {
    if (found || object.name() != "TimerRewardButton") return;
    if (object.parent() && object.parent()->name() != "TimerRewardButton") found = &object;
  });
  return found && found->transform().isRect() ? found : nullptr;
}

void NarrowLandscapeUIBootstrap::ApplyMainSceneWide() {
  GameObject* background = Find("Canvas/Background");
  if (!background) return;
  ForEachSpriteBelow(*background,
                     [](engine::SpriteRenderer& renderer) { CoverCanvasWithSprite(renderer); });
}

void NarrowLandscapeUIBootstrap::CoverCanvasWithSprite(engine::SpriteRenderer& renderer) {
  if (!renderer.sprite()) return;
  GameObject& object = renderer.gameObject();
  const Vec3 scale = object.transform().localScale();
  const engine::Rect bounds = renderer.sprite()->bounds();
  const float width = scale.x * bounds.width;
  const float height = scale.y * bounds.height;
  if (width <= 0.0f || height <= 0.0f) return;
  const float factor = CoverFactor(width, height);
  if (factor > 1.0f) ScaleXY(object, factor);
}

void NarrowLandscapeUIBootstrap::ApplySplashScreenWide() {
  GameObject* canvas = Find("Main Camera/Canvas");
  if (!canvas) return;
  for (const char* name : {"Day", "Front"}) {
    GameObject* part = RectChild(canvas, name);
    if (!part) continue;
    const engine::Rect rect = part->transform().rect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) continue;
    const float factor = CoverFactor(rect.width, rect.height);
    if (factor > 1.0f) ScaleXY(*part, factor);
  }
  if (GameObject* road = RectChild(canvas, "StaticRoad")) {
    if (road->transform().rect().width < DesignCanvasWidth()) {
      ScreenFitRecord::Of(*road);
      road->transform().SetSizeDelta({DesignCanvasWidth(), road->transform().sizeDelta().y});
    }
  }
}

void NarrowLandscapeUIBootstrap::CoverWideBackdrops() {
  const float factor = DesignCanvasWidth() / BackdropWidth;
  if (factor <= kBackdropTolerance) return;
  GameObject* canvas = Find("Canvas");
  if (!canvas) return;
  ForEachSpriteBelow(*canvas, [factor](engine::SpriteRenderer& renderer) {
    GameObject& object = renderer.gameObject();
    if (!renderer.sprite() || object.name() == "NightSky") return;
    if (renderer.sprite()->bounds().width * std::fabs(object.transform().localScale().x) >=
        kBackdropMinWidth)
      ScaleXY(object, factor);
  });
  if (GameObject* sky = Child(canvas, "NightSky")) {
    ScaleXY(*sky, factor);
    const Vec3 p = sky->transform().localPosition();
    sky->transform().SetLocalPosition({p.x * factor, p.y * factor, p.z});
  }
  char line[64];
  std::snprintf(line, sizeof line, "[WideBackdrops] factor=%.3f", factor);
  engine::Log::Info(line);
}

void NarrowLandscapeUIBootstrap::ScaleChild(GameObject* parent, std::string_view child,
                                            float factor) {
  GameObject* target = Child(parent, child);
  if (!target) return;
  ScreenFitRecord::Of(*target);
  const Vec3 s = target->transform().localScale();
  target->transform().SetLocalScale({s.x * factor, s.y * factor, s.z});
}

void NarrowLandscapeUIBootstrap::RaiseChild(GameObject* parent, std::string_view child,
                                            float units) {
  GameObject* target = RectChild(parent, child);
  if (!target) return;
  ScreenFitRecord::Of(*target);
  const engine::Vec2 p = target->transform().anchoredPosition();
  target->transform().SetAnchoredPosition({p.x, p.y + units});
}
