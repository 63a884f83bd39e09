#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine

// Fills a scene's texts and pictures from the current language, keyed by their object names.
// A scene translates once when its controller starts; a kept component is translated again by
// every later table load.
class LanguageTranslation : public engine::Component {
 public:
  bool dontDestroy = false;
  std::vector<engine::Ref<engine::Text>> textTranslations;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteTranslations;
  std::vector<engine::Ref<engine::Image>> imageTranslations;

  void updateTranslation();

  // The current language's picture of this name, else the English one, else none.
  static std::shared_ptr<const engine::Sprite> LoadLanguageSprite(std::string_view name);

 private:
  void TranslateSprite(engine::SpriteRenderer& renderer);
  void TranslateImage(engine::Image& image);
  // Chinese writes the settings headings as text instead of the pictures; false for other images.
  bool UpdateChineseHeading(engine::Image& image);
};
