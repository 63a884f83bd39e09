#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/face_runs.h"
#include "engine/render/font.h"

namespace engine {

// Fonts by installed family name (through fontconfig) or by resource path.
class Fonts {
 public:
  static constexpr const char* kDefaultFamily = "Andika";
  static constexpr const char* kFallbackFamily = "DejaVu Sans";
  static constexpr const char* kWideFamily = "Noto Sans CJK JP";
  static constexpr const char* kEmojiFamily = "Noto Color Emoji";

  // A name holding a '/' is a resource path without extension ("Fonts/Title", .ttf or .otf);
  // any other name is an installed family, which must match exactly (fontconfig would otherwise
  // answer with some other family). Null with a warning when there is no such font.
  static std::shared_ptr<Font> Get(std::string_view nameOrPath);
  // The first installed family of `names`, in order; null with `error` naming what was missing.
  static std::shared_ptr<Font> FirstInstalled(const std::vector<std::string>& names,
                                              std::string* error = nullptr);
  // The game's Latin font, or the fallback family with a warning when it is not installed.
  static std::shared_ptr<Font> Default();

  // The faces every text borrows what its font lacks from: the fallback and the wide family,
  // then the colour emoji family, those of them installed, found once per runtime.
  static const FallbackFaces& Fallbacks();
  // Other faces in their place until the next runtime (a test's own list).
  static void UseFallbacks(FallbackFaces faces);
};

}  // namespace engine
