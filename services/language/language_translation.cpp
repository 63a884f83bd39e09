#include "services/language/language_translation.h"

#include <exception>
#include <string>

#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"

namespace {

constexpr std::string_view kHeadingName = "ChineseHeading";

bool IsChinese(std::string_view code) {
  return code == "zh-Hans" || code == "zh-Hant";
}

bool IsSettingsHeading(std::string_view name) {
  return name == "setting_settings" || name == "setting_help";
}

// Checks the resource first, so that a picture missing in one language falls back quietly.
std::shared_ptr<const engine::Sprite> LoadIfPresent(const std::string& path) {
  if (!engine::Resources::Resolve(path, {".svg", ".png"})) return nullptr;
  return engine::Sprites::Load(path);
}

void LogEntryFailure(const std::exception& failure) {
  engine::Log::Info(std::string(failure.what()) + "File not found");
}

engine::Text* MakeHeading(engine::Image& image) {
  engine::GameObject* object =
      engine::GameObject::Create(std::string(kHeadingName), &image.gameObject());
  engine::Transform& rect = object->transform();
  rect.MakeRect();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, 0});
  auto* text = object->AddComponent<engine::Text>();
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(24);
  text->SetResizeTextMaxSize(96);
  text->SetFontSize(96);
  text->SetColor({1.0f, 0.86f, 0.63f, 1.0f});
  text->SetRaycastTarget(false);
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Truncate);
  text->SetShadow(engine::TextShadow{{0.35f, 0.15f, 0.06f, 0.9f}, {2.0f, -3.0f}});
  return text;
}

}  // namespace

void LanguageTranslation::updateTranslation() {
  const bool wide = LanguageCatalog::Current().WideFont;
  for (const auto& entry : textTranslations) {
    engine::Text* text = entry.get();
    if (!text) continue;
    text->SetText(LanguageSetting::getTranslate(text->name()));
    LanguageFonts::Apply(text, wide);
  }
  for (const auto& entry : spriteTranslations) {
    if (engine::SpriteRenderer* renderer = entry.get()) TranslateSprite(*renderer);
  }
  for (const auto& entry : imageTranslations) {
    if (engine::Image* image = entry.get()) TranslateImage(*image);
  }
  if (!dontDestroy) engine::GameObject::Destroy(this);
}

std::shared_ptr<const engine::Sprite> LanguageTranslation::LoadLanguageSprite(
    std::string_view name) {
  const std::string file(name);
  if (auto sprite =
          LoadIfPresent("Language/" + LanguageCatalog::Current().Code + "/Textures/" + file))
    return sprite;
  return LoadIfPresent("Language/en/Textures/" + file);
}

void LanguageTranslation::TranslateSprite(engine::SpriteRenderer& renderer) {
  try {
    renderer.SetSprite(LoadLanguageSprite(renderer.name()));
  } catch (const std::exception& failure) {
    LogEntryFailure(failure);
  }
}

void LanguageTranslation::TranslateImage(engine::Image& image) {
  try {
    if (UpdateChineseHeading(image)) return;
    image.SetSprite(LoadLanguageSprite(image.name()));
    if (image.sprite()) image.SetNativeSize();
  } catch (const std::exception& failure) {
    LogEntryFailure(failure);
  }
}

bool LanguageTranslation::UpdateChineseHeading(engine::Image& image) {
  if (!IsSettingsHeading(image.name())) return false;
  engine::GameObject* existing = image.gameObject().FindChild(kHeadingName);
  if (!IsChinese(LanguageCatalog::Current().Code)) {
    image.SetEnabled(true);
    if (existing) existing->SetActive(false);
    return false;
  }
  image.SetEnabled(false);
  engine::Text* heading = existing ? existing->GetComponent<engine::Text>() : nullptr;
  if (!heading) heading = MakeHeading(image);
  heading->gameObject().SetActive(true);
  heading->SetText(LanguageSetting::getTranslate(image.name()));
  LanguageFonts::Apply(heading, true);
  return true;
}
