#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// The first scene's controller: shows the splash, then moves on to the lobby.
class SplashScreenControl : public engine::Component {
 public:
  // How long the splash shows until the splash music paces it.
  static constexpr float kSplashSeconds = 3.0f;

  // The app name under the logo, in the language the app root chose.
  engine::Ref<engine::Text> title;

  void Start() override;
  void LoadMain();
};
