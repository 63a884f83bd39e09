#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Scene;
class SpriteRenderer;
}  // namespace engine

// Adapts each scene, as it loads, to narrow landscape screens (1.0 <= W/H < 1.3) and to screens
// wider than the design: a smaller lobby button row and badge, larger or raised game clocks,
// marks held at the canvas edges, covered backgrounds and stretched backdrops. It knows scenes
// by name and their objects by name or path, and leaves out whatever it does not find.
class NarrowLandscapeUIBootstrap {
 public:
  static constexpr float MainSceneShrink = 0.7f;
  static constexpr float MainSceneNameBarScale = 0.8f;
  static constexpr float TakeTheQuizClocksScale = 1.25f;
  static constexpr float TakeTheQuizNarrowRaise = 175.0f;
  static constexpr float WideClockScale = 1.15f;
  static constexpr float TakeTheQuizWideRaise = 40.0f;
  static constexpr float BackdropWidth = 4500.0f;

  // Start-up hook, after the first scene's objects exist: adapts that scene and every later one.
  static void Init();
  static void Apply(engine::Scene& scene);

 private:
  static void ApplyNarrow(std::string_view scene);
  static void ApplyWide(std::string_view scene);
  // A game scene's background covers its canvas and its score marks stay at the top edge.
  static void HoldGameEdges();
  static void ApplyMainScene();
  static void RestoreMainSceneOverlay();
  static void ApplyMainSceneWide();
  static void ApplySplashScreenWide();
  static void CoverWideBackdrops();
  static void CoverCanvasWithSprite(engine::SpriteRenderer& renderer);
  static void ScaleChild(engine::GameObject* parent, std::string_view child, float factor);
  static void RaiseChild(engine::GameObject* parent, std::string_view child, float units);
  static engine::GameObject* FindRewardButton();
};
