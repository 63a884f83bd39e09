#include "services/ui/click_sound.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/button.h"
#include "music_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::AudioClip;
using engine::GameObject;

class ClickSoundTest : public MusicFixture {
 protected:
  engine::Button* MakeButton(std::shared_ptr<AudioClip> clip, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create("PlayButton", parent);
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ClickSound>()->sound = std::move(clip);
    return button;
  }
  int SoundingClicks() const {
    int count = 0;
    for (const auto& voice : driver->sounding())
      if (voice.play.clipName == "Click") ++count;
    return count;
  }

  std::shared_ptr<AudioClip> click = AudioClip::CreateSilent("Click", 0.25f);
};

TEST_F(ClickSoundTest, AClickPlaysOnceOnTheSharedSource) {
  engine::Button* button = MakeButton(click);
  test.Step();
  auto* sound = button->GetComponent<ClickSound>();
  EXPECT_EQ(sound->source.get(), clickSource);
  EXPECT_EQ(sound->centralCanvas.get(), root);
  EXPECT_EQ(clickSource->clip, click);
  EXPECT_TRUE(driver->played().empty()) << "giving the source its clip plays nothing";
  button->onClick().Emit();
  test.Step();
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_TRUE(driver->played()[0].oneShot);
  EXPECT_EQ(driver->played()[0].clipName, "Click");
  EXPECT_EQ(driver->played()[0].sourceName, "CrossSceneAudio");
}

TEST_F(ClickSoundTest, QuickClicksOverlapWithoutCuttingTheMusic) {
  StartMusic();
  engine::Button* button = MakeButton(click);
  test.Step();
  button->onClick().Emit();
  test.Step(3);
  button->onClick().Emit();
  test.Step();
  EXPECT_EQ(SoundingClicks(), 2);
  test.StepSeconds(0.25f);
  EXPECT_EQ(SoundingClicks(), 0);
  ASSERT_EQ(driver->sounding().size(), 1u);
  EXPECT_EQ(driver->sounding()[0].play.clipName, "MainLoop");
}

TEST_F(ClickSoundTest, AClickThatLoadsAnotherSceneIsHeardInFull) {
  engine::SceneManager::Register("ClickSoundTestNext", [] { GameObject::Create("Next"); });
  engine::Button* button = MakeButton(click);
  button->onClick().Connect([] { engine::SceneManager::LoadScene("ClickSoundTestNext"); });
  test.Step();
  button->onClick().Emit();
  test.Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "ClickSoundTestNext");
  test.Step(13);
  EXPECT_EQ(SoundingClicks(), 1) << "still sounding after the button's scene is gone";
  test.StepSeconds(0.25f);
  EXPECT_EQ(SoundingClicks(), 0);
}

TEST_F(ClickSoundTest, TheLastButtonToStartGivesTheSourceItsClip) {
  auto other = AudioClip::CreateSilent("Pop", 0.1f);
  engine::Button* first = MakeButton(click);
  test.Step();
  MakeButton(other);
  test.Step();
  EXPECT_EQ(clickSource->clip, other);
  first->onClick().Emit();
  test.Step();
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->played()[0].clipName, "Click") << "a one-shot plays its own clip";
}

struct SilentCase {
  const char* name;
  bool withRoot;
  bool withSharedSource;
  bool withClip;
};

class ClickSoundSilentTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(ClickSoundSilentTest, ClicksSilentlyAndSaysNothing) {
  const SilentCase& c = GetParam();
  testing_support::TestRuntime test;
  auto owned = std::make_unique<engine::VirtualAudioDriver>();
  engine::VirtualAudioDriver* driver = owned.get();
  test.runtime().AddSystem(std::make_unique<engine::AudioSystem>(std::move(owned)));
  if (c.withRoot) {
    GameObject* shared = GameObject::Create(
        "CrossSceneAudio", GameObject::Create("CentralBGM", GameObject::Create("CentralControl")));
    if (c.withSharedSource) shared->AddComponent<engine::AudioSource>()->playOnAwake = false;
  }
  GameObject* object = GameObject::Create("Button");
  auto* button = object->AddComponent<engine::Button>();
  if (c.withClip)
    object->AddComponent<ClickSound>()->sound = AudioClip::CreateSilent("Click", 0.2f);
  else
    object->AddComponent<ClickSound>();
  testing_support::LogCapture log;
  test.Step();
  button->onClick().Emit();
  test.Step();
  EXPECT_TRUE(driver->played().empty());
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Missing, ClickSoundSilentTest,
                         ::testing::Values(SilentCase{"NoAppRoot", false, false, true},
                                           SilentCase{"NoSharedSource", true, false, true},
                                           SilentCase{"NoClip", true, true, false}),
                         [](const ::testing::TestParamInfo<SilentCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
