#pragma once

namespace engine {
class CanvasScaler;
class Scene;
}  // namespace engine

// On screens narrower than 4:3, lowers the width-or-height match of a game scene's canvas
// scalers so that a design width of at most 4:3 of the reference height spans the screen; the
// canvas then grows taller than its reference height. The lobby and the splash keep their own.
class NearSquareCanvasFit {
 public:
  static constexpr float WidestSupportedDesign = 1.3333334f;
  // References up to this aspect are drawn edge to edge, so all of their width must stay on
  // screen; wider ones keep what matters within 4:3 of their height.
  static constexpr float EdgeToEdgeAspect = 16.0f / 9.0f;

  // True on screens narrower than 4:3, which the fit makes taller than their design.
  static bool Fits(int width, int height);

  // Start-up hook: fits every scene as it loads, from the next load on. Subscribes once.
  static void Install();
  // Fits the scalers of every root of the scene, inactive ones included.
  static void FitScene(engine::Scene& scene);
  // Lowers the match of one scaler for the present screen; never raises it.
  static void Fit(engine::CanvasScaler& scaler);

 private:
  static void OnSceneLoaded(engine::Scene& scene);
};
