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
#include "services/ui/near_square_background_cover.h"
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
  NearSquareTopPin::Apply(GameObject::Find(path), direction);
}

// The factor that makes a rectangle of this size cover a design-high canvas on this screen.
float CoverFactor(float width, float height) {
  return std::max(DesignCanvasWidth() / width, screen_shape::DesignHeight / height);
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
    GameObject* canvas = GameObject::Find("Canvas");
    ScaleChild(canvas, "Clocks", TakeTheQuizClocksScale);
    RaiseChild(canvas, "Clocks", TakeTheQuizNarrowRaise);
  } else if (scene == "TimePuzzle" || scene == "TimePuzzleMain") {
    HoldAtEdge("Canvas/Spotlight", 1.0f);
    HoldAtEdge("Canvas/Sportlight", 1.0f);
  }
  if (!IsGameScene(scene)) return;
  if (GameObject* background = GameObject::Find("Canvas/GameBackground"))
    NearSquareBackgroundCover::Apply(background);
  HoldAtEdge("Canvas/Correct", 1.0f);
  HoldAtEdge("Canvas/Wrong", 1.0f);
}

void NarrowLandscapeUIBootstrap::ApplyWide(std::string_view scene) {
  if (scene == "MainScene") {
    ApplyMainSceneWide();
  } else if (scene == "SplashScreen") {
    ApplySplashScreenWide();
  } else if (scene == "SetTheTime") {
    ScaleChild(GameObject::Find("Canvas"), "Clock", WideClockScale);
  } else if (scene == "TakeTheQuiz") {
    GameObject* canvas = GameObject::Find("Canvas");
    ScaleChild(canvas, "Clocks", WideClockScale);
    RaiseChild(canvas, "Clocks", TakeTheQuizWideRaise);
  }
  if (IsGameScene(scene)) CoverWideBackdrops();
}

void NarrowLandscapeUIBootstrap::ApplyMainScene() {
  GameObject* ui = GameObject::Find("Canvas/UI");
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
  GameObject* background = GameObject::Find("Canvas/Background");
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
  GameObject* canvas = GameObject::Find("Main Camera/Canvas");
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
  GameObject* canvas = GameObject::Find("Canvas");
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
  target->transform().SetLocalScale({s.x * factor, s.y * factor, s.z * factor});
}

void NarrowLandscapeUIBootstrap::RaiseChild(GameObject* parent, std::string_view child,
                                            float units) {
  GameObject* target = RectChild(parent, child);
  if (!target) return;
  ScreenFitRecord::Of(*target);
  const engine::Vec2 p = target->transform().anchoredPosition();
  target->transform().SetAnchoredPosition({p.x, p.y + units});
}
