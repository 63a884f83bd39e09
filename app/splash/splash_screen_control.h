#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class AudioSource;
class Text;
}  // namespace engine

// The first scene's controller: plays the splash in the stored language's variant, lays the
// localized logo over it for Japanese and Chinese, and moves on to the lobby one second before
// the splash music ends.
class SplashScreenControl : public engine::Component {
 public:
  static constexpr const char* kDefaultLogoPath = "Main Camera/Canvas/Logo";
  static constexpr const char* kLocalizedLogoName = "LocalizedLogo";
  // How long the splash shows when its music is missing.
  static constexpr float kSplashSecondsWithoutMusic = 4.0f;
  static constexpr float kLeaveBeforeMusicEnds = 1.0f;

  // Scene settings.
  engine::Ref<engine::AudioSource> bgm;
  engine::Ref<engine::Animator> splashscreen_Animator;
  // The app name under the default logo's clock.
  engine::Ref<engine::Text> title;

  // Made on first need.
  engine::Ref<engine::GameObject> localizedLogo;
  // The localized logo's pop-in while it runs.
  engine::RoutineHandle logoEntrance;

  void Start() override;
  // Lets go of the splash's own art, which no later scene draws.
  void OnDestroy() override;
  void PlaySplashScreen();
  // Switches the music player on and loads the lobby.
  void LoadMain();

 private:
  // True when the localized logo of `language` is shown instead of the default one.
  bool ConfigureLocalizedLogo(const std::string& language);
  engine::GameObject* FindDefaultLogo() const;
  engine::GameObject* MakeLocalizedLogo(engine::GameObject& defaultLogo);
  engine::Routine AnimateLocalizedLogo();
  float SplashSeconds() const;
};
