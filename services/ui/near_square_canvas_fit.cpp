#include "services/ui/near_square_canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process_local.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/canvas_scaler.h"
#include "services/ui/screen_fit_record.h"
#include "services/ui/screen_shape.h"

namespace {

int& Subscription() {
  static engine::ProcessLocal<int> id;
  return *id;
}

bool KeepsOwnLayout(const std::string& sceneName) {
  return sceneName == "MainScene" || sceneName.starts_with("SplashScreen");
}

void FitBelow(engine::GameObject& object) {
  if (auto* scaler = object.GetComponent<engine::CanvasScaler>()) NearSquareCanvasFit::Fit(*scaler);
  for (const auto& child : object.children()) FitBelow(*child);
}

}  // namespace

void NearSquareCanvasFit::Install() {
  engine::Signal<engine::Scene&>& loaded = engine::SceneManager::sceneLoaded();
  loaded.Disconnect(Subscription());
  Subscription() = loaded.Connect(&NearSquareCanvasFit::OnSceneLoaded);
}

void NearSquareCanvasFit::OnSceneLoaded(engine::Scene& scene) {
  FitScene(scene);
}

bool NearSquareCanvasFit::Fits(int width, int height) {
  if (height < 1) return false;
  return static_cast<float>(width) / static_cast<float>(height) < WidestSupportedDesign;
}

void NearSquareCanvasFit::FitScene(engine::Scene& scene) {
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  if (!Fits(width, height)) return;
  if (KeepsOwnLayout(scene.name())) return;
  for (const auto& root : scene.roots()) FitBelow(*root);
}

void NearSquareCanvasFit::Fit(engine::CanvasScaler& scaler) {
  if (scaler.uiScaleMode() != engine::CanvasScaler::ScaleMode::ScaleWithScreenSize ||
      scaler.screenMatchMode() != engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
    return;
  const engine::Vec2 reference = scaler.referenceResolution();
  if (reference.x <= 0.0f || reference.y <= 0.0f) return;
  const double width = engine::Screen::width();
  const double height = engine::Screen::height();
  const float a = static_cast<float>(std::log2(width / reference.x));
  const float b = static_cast<float>(std::log2(height / reference.y));
  if (screen_shape::Approximately(a, b)) return;
  const bool edgeToEdge = reference.x <= reference.y * EdgeToEdgeAspect * 1.0001f;
  const float designWidth =
      edgeToEdge ? reference.x : std::min(reference.x, reference.y * WidestSupportedDesign);
  const float wanted = static_cast<float>(std::log2(width / designWidth));
  const float t = std::clamp((wanted - a) / (b - a), 0.0f, 1.0f);
  if (t >= scaler.matchWidthOrHeight()) return;
  // Kept so that a later change of the window's shape starts again from the authored match.
  ScreenFitRecord::Of(scaler.gameObject());
  scaler.SetMatchWidthOrHeight(t);
}
