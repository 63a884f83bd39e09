#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/language/language_translation.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::SpriteRenderer;
using engine::Text;

constexpr int kEnglish = 0;
constexpr int kFrench = 1;
constexpr int kJapanese = 4;
constexpr int kSimplified = 5;

class LanguageTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(resources_.path());
    Write("Fonts/ZovCJK-JP.json", R"({"family": "DejaVu Sans"})");
    Write("Fonts/ZovCJK-SC.json", R"({"family": "DejaVu Sans"})");
    Write("Language/en/Translation/Translation.json",
          R"({"main_play":"Play","setting_settings":"Settings"})");
    Write("Language/fr/Translation/Translation.json", R"({"main_play":"Jouer"})");
    Write("Language/ja/Translation/Translation.json", R"({"main_play":"あそぶ"})");
    Write("Language/zh-Hans/Translation/Translation.json",
          R"({"main_play":"开始","setting_settings":"设置"})");
  }

  void Write(const std::string& path, const std::string& content) {
    testing_support::WriteFile(resources_.path() / path, content);
  }

  void WritePicture(const std::string& code, const std::string& name, int width, int height) {
    Write("Language/" + code + "/Textures/" + name + ".svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
              "\" height=\"" + std::to_string(height) + "\"><rect width=\"" +
              std::to_string(width) + "\" height=\"" + std::to_string(height) +
              "\" fill=\"#f80\"/></svg>");
  }

  static void LoadLanguage(int index) {
    engine::Prefs::SetInt("Language", index);
    LanguageSetting::initJsonTranslationFile();
  }

  static Text* MakeText(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().MakeRect();
    return object->AddComponent<Text>();
  }

  static Image* MakeImage(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform().MakeRect();
    return object->AddComponent<Image>();
  }

  testing_support::TestRuntime runtime_;
  testing_support::TempFolder resources_;
};

TEST_F(LanguageTranslationTest, TextsTakeTheTranslationOfTheirObjectName) {
  LoadLanguage(kEnglish);
  auto* translation = GameObject::Create("Scene")->AddComponent<LanguageTranslation>();
  Text* play = MakeText("main_play");
  Text* unknown = MakeText("no_such_key");
  unknown->SetText("authored");
  translation->textTranslations = {play, unknown, nullptr};
  translation->updateTranslation();
  EXPECT_EQ(play->text(), "Play");
  EXPECT_EQ(unknown->text(), "") << "a missing key shows the empty text";
}

TEST_F(LanguageTranslationTest, WideLanguagesGetTheirFontAndBreakMarks) {
  LoadLanguage(kJapanese);
  auto* translation = GameObject::Create("Scene")->AddComponent<LanguageTranslation>();
  Text* play = MakeText("main_play");
  translation->textTranslations = {play};
  translation->updateTranslation();
  const std::string mark(LanguageFonts::Break);
  EXPECT_EQ(play->text(), "あ" + mark + "そ" + mark + "ぶ");
  ASSERT_NE(play->font(), nullptr);
  EXPECT_EQ(play->font()->name(), "DejaVu Sans");
}

TEST_F(LanguageTranslationTest, ASceneComponentTranslatesOnceAndIsGone) {
  LoadLanguage(kEnglish);
  GameObject* manager = GameObject::Create("GameManager");
  auto* translation = manager->AddComponent<LanguageTranslation>();
  Text* play = MakeText("main_play");
  translation->textTranslations = {play};
  translation->updateTranslation();
  runtime_.Step();
  EXPECT_EQ(manager->GetComponent<LanguageTranslation>(), nullptr);

  LoadLanguage(kFrench);
  EXPECT_EQ(play->text(), "Play") << "the scene keeps its words until it is loaded again";
}

TEST_F(LanguageTranslationTest, EveryTableLoadRetranslatesTheKeptComponentsOfTheTwoRoots) {
  LoadLanguage(kEnglish);
  struct Kept {
    const char* object;
    Text* text = nullptr;
  };
  Kept kept[] = {{"GameManager"}, {"CentralControl"}, {"SomethingElse"}};
  for (Kept& entry : kept) {
    auto* translation = GameObject::Create(entry.object)->AddComponent<LanguageTranslation>();
    translation->dontDestroy = true;
    entry.text = MakeText("main_play");
    translation->textTranslations = {entry.text};
    translation->updateTranslation();
  }
  runtime_.Step();
  LoadLanguage(kFrench);
  EXPECT_EQ(kept[0].text->text(), "Jouer");
  EXPECT_EQ(kept[1].text->text(), "Jouer");
  EXPECT_EQ(kept[2].text->text(), "Play");
  ASSERT_NE(GameObject::Find("GameManager")->GetComponent<LanguageTranslation>(), nullptr);
}

TEST_F(LanguageTranslationTest, PicturesFallBackToEnglishThenToNone) {
  WritePicture("en", "logo", 40, 20);
  WritePicture("fr", "logo", 60, 30);
  WritePicture("en", "banner", 80, 10);
  LoadLanguage(kFrench);
  struct Case {
    const char* name;
    bool found;
    float width;
    float height;
  };
  const Case cases[] = {{"logo", true, 60, 30}, {"banner", true, 80, 10}, {"nothing", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* translation = GameObject::Create("Scene")->AddComponent<LanguageTranslation>();
    auto* renderer = GameObject::Create(c.name)->AddComponent<SpriteRenderer>();
    Image* image = MakeImage(c.name);
    image->transform().SetSizeDelta({7, 7});
    WritePicture("en", "stale", 5, 5);
    image->SetSprite(LanguageTranslation::LoadLanguageSprite("stale"));
    translation->spriteTranslations = {renderer, nullptr};
    translation->imageTranslations = {image, nullptr};
    translation->updateTranslation();
    EXPECT_EQ(renderer->sprite() != nullptr, c.found);
    EXPECT_EQ(image->sprite() != nullptr, c.found);
    const engine::Vec2 size = image->transform().sizeDelta();
    if (c.found) {
      EXPECT_FLOAT_EQ(size.x, c.width);
      EXPECT_FLOAT_EQ(size.y, c.height);
    } else {
      EXPECT_FLOAT_EQ(size.x, 7) << "an image without a picture keeps its size";
    }
  }
}

TEST_F(LanguageTranslationTest, ChineseShowsTheSettingsHeadingsAsText) {
  WritePicture("en", "setting_settings", 300, 80);
  WritePicture("en", "setting_help", 300, 80);
  Image* settings = MakeImage("setting_settings");
  Image* other = MakeImage("main_play");
  WritePicture("en", "main_play", 50, 50);
  const auto translate = [&](int language) {
    LoadLanguage(language);
    auto* translation = GameObject::Create("Scene")->AddComponent<LanguageTranslation>();
    translation->imageTranslations = {settings, other};
    translation->updateTranslation();
  };

  translate(kSimplified);
  GameObject* headingObject = settings->gameObject().FindChild("ChineseHeading");
  ASSERT_NE(headingObject, nullptr);
  auto* heading = headingObject->GetComponent<Text>();
  ASSERT_NE(heading, nullptr);
  EXPECT_FALSE(settings->enabled());
  EXPECT_EQ(settings->sprite(), nullptr) << "the picture is not loaded";
  EXPECT_TRUE(headingObject->activeInHierarchy());
  EXPECT_EQ(heading->text(), "设" + std::string(LanguageFonts::Break) + "置");
  EXPECT_NE(heading->font(), nullptr);
  EXPECT_TRUE(heading->resizeTextForBestFit());
  EXPECT_EQ(heading->resizeTextMinSize(), 24);
  EXPECT_EQ(heading->resizeTextMaxSize(), 96);
  EXPECT_EQ(heading->fontSize(), 96);
  EXPECT_EQ(heading->alignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_FALSE(heading->raycastTarget());
  EXPECT_EQ(heading->color(), (engine::Color{1.0f, 0.86f, 0.63f, 1.0f}));
  ASSERT_TRUE(heading->shadow().has_value());
  EXPECT_EQ(*heading->shadow(), (engine::TextShadow{{0.35f, 0.15f, 0.06f, 0.9f}, {2.0f, -3.0f}}));
  EXPECT_EQ(headingObject->transform().anchorMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(headingObject->transform().anchorMax(), (engine::Vec2{1, 1}));
  EXPECT_EQ(headingObject->transform().sizeDelta(), (engine::Vec2{0, 0}));
  EXPECT_NE(other->sprite(), nullptr) << "other images get their pictures as usual";
  EXPECT_EQ(other->gameObject().childCount(), 0);

  translate(kEnglish);
  EXPECT_TRUE(settings->enabled());
  EXPECT_NE(settings->sprite(), nullptr);
  EXPECT_FALSE(headingObject->activeSelf());

  translate(kSimplified);
  EXPECT_EQ(settings->gameObject().childCount(), 1) << "the heading is made once";
  EXPECT_TRUE(headingObject->activeSelf());
  EXPECT_FALSE(settings->enabled());
}

}  // namespace
