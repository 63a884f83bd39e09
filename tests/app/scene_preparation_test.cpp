#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/loading/scene_preparation.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/render/texture_uploads.h"
#include "services/shell/scene_art.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

constexpr const char* kFirstScene = "PreparationFirst";
constexpr const char* kNextScene = "PreparationNext";
constexpr const char* kOtherScene = "PreparationOther";

// The pictures the next scene loads as it builds, and what that read.
std::vector<std::string> nextSceneArt;
int readsByTheBuild = 0;

void BuildNextScene() {
  const int before = engine::Sprites::ReadsFromFiles();
  for (const std::string& path : nextSceneArt) engine::Sprites::Load(path);
  readsByTheBuild = engine::Sprites::ReadsFromFiles() - before;
}

// A resources folder of small pictures, so that a test decides what there is to read.
class ScenePreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nextSceneArt.clear();
    readsByTheBuild = 0;
    engine::HeadlessBackend::Install(test.runtime());
    engine::Resources::SetRoot(resources.path());
    std::filesystem::create_directories(resources.path() / "Art");
    engine::SceneManager::Register(kFirstScene, [] {});
    engine::SceneManager::Register(kNextScene, BuildNextScene);
    engine::SceneManager::Register(kOtherScene, [] {});
    test.runtime().LoadSceneNow(kFirstScene);
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject::DontDestroyOnLoad(root);
    preparation = root->AddComponent<ScenePreparation>();
    test.Step();
  }

  // `count` pictures "Art/p<i>", each a small filled square.
  std::vector<std::string> Pictures(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      const std::string name = "p" + std::to_string(i);
      std::ofstream(resources.path() / "Art" / (name + ".svg"))
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
             "<rect width=\"24\" height=\"24\" fill=\"#3070c0\"/></svg>";
      paths.push_back("Art/" + name);
    }
    return paths;
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

  // Frames until `scene` is active; each before it read at most a few pictures. The workers
  // finish before each frame, so the count does not hang on their speed.
  int FramesUntil(const char* scene, int mostFrames) {
    int frames = 0;
    while (ActiveScene() != scene && frames < mostFrames) {
      const int before = engine::Sprites::ReadsFromFiles();
      engine::Sprites::WaitForBackgroundWork();
      test.Step();
      ++frames;
      if (ActiveScene() != scene)
        EXPECT_LE(engine::Sprites::ReadsFromFiles() - before, ScenePreparation::kMostReadsPerFrame);
    }
    return frames;
  }

  testing_support::TestRuntime test;
  testing_support::TempFolder resources;
  ScenePreparation* preparation = nullptr;
};

TEST_F(ScenePreparationTest, ReadsTheArtAFewPicturesAFrameThenLoadsTheSceneWhichReadsNone) {
  nextSceneArt = Pictures(20);
  preparation->Prepare(kNextScene, nextSceneArt);
  const int frames = FramesUntil(kNextScene, 100);
  EXPECT_EQ(ActiveScene(), kNextScene);
  EXPECT_GE(frames, 20 / ScenePreparation::kMostReadsPerFrame);
  EXPECT_EQ(readsByTheBuild, 0);
  EXPECT_FALSE(preparation->Preparing());
}

TEST_F(ScenePreparationTest, EveryPictureReadIsAskedForOnTheRendererBeforeTheScene) {
  while (engine::TextureUploads::Next()) {
  }
  nextSceneArt = Pictures(6);
  nextSceneArt.push_back("Art/missing");
  preparation->Prepare(kNextScene, nextSceneArt);
  FramesUntil(kNextScene, 100);
  std::set<const engine::Texture*> asked;
  while (auto texture = engine::TextureUploads::Next()) asked.insert(texture.get());
  EXPECT_EQ(asked.size(), 6u);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(asked.contains(engine::Sprites::InMemory(nextSceneArt[i])->texture().get()));
}

TEST_F(ScenePreparationTest, ArtInMemoryLoadsTheSceneInTheFrameItIsAskedFor) {
  nextSceneArt = Pictures(20);
  for (const std::string& path : nextSceneArt) engine::Sprites::Load(path);
  // Asked for inside a frame, as a button's click is.
  engine::MainThreadQueue::Post([&] { preparation->Prepare(kNextScene, nextSceneArt); });
  test.Step();
  EXPECT_EQ(ActiveScene(), kNextScene);
}

TEST_F(ScenePreparationTest, APictureThatCannotBeReadDoesNotHoldTheSceneBack) {
  testing_support::LogCapture log;
  nextSceneArt = Pictures(2);
  std::ofstream(resources.path() / "Art" / "broken.svg") << "not a picture at all";
  nextSceneArt.insert(nextSceneArt.begin() + 1, "Art/broken");
  nextSceneArt.push_back("Art/missing");
  preparation->Prepare(kNextScene, nextSceneArt);
  EXPECT_LE(FramesUntil(kNextScene, 100), 3);
  EXPECT_EQ(ActiveScene(), kNextScene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken"));
}

TEST_F(ScenePreparationTest, HoweverMuchThereIsToReadTheSceneOpensAfterTheLongestWait) {
  nextSceneArt = Pictures(ScenePreparation::kMostReadsPerFrame * 200);
  preparation->Prepare(kNextScene, nextSceneArt);
  const int frames = FramesUntil(kNextScene, 400);
  EXPECT_EQ(ActiveScene(), kNextScene);
  EXPECT_LE(frames, static_cast<int>(ScenePreparation::kLongestWait * 60.0f) + 1);
  EXPECT_GT(readsByTheBuild, 0) << "the build reads what was left";
}

TEST_F(ScenePreparationTest, ASecondRequestTakesThePlaceOfTheFirst) {
  nextSceneArt = Pictures(20);
  preparation->Prepare(kNextScene, nextSceneArt);
  test.Step();
  preparation->Prepare(kOtherScene, {});
  test.Step();
  EXPECT_EQ(ActiveScene(), kOtherScene);
  test.StepSeconds(1.0f);
  EXPECT_EQ(ActiveScene(), kOtherScene) << "the first request is forgotten";
}

// The first scene's pictures: two its objects show, one it read and no object uses.
std::vector<std::string> firstSceneArt;
std::vector<std::string> FirstSceneArt() {
  return firstSceneArt;
}

TEST_F(ScenePreparationTest, TheLeftScenesArtTheNextDoesNotOpenWithIsLetGoAtOnce) {
  const std::vector<std::string> art = Pictures(4);
  firstSceneArt = {art[0], art[1], art[2]};
  SceneArt::Register(kFirstScene, FirstSceneArt);
  std::vector<std::shared_ptr<const engine::Sprite>> shown = {engine::Sprites::Load(art[0]),
                                                             engine::Sprites::Load(art[1])};
  std::weak_ptr<const engine::Texture> unused = engine::Sprites::Load(art[2])->texture();
  test.Step();

  nextSceneArt = {art[1], art[3]};
  preparation->Prepare(kNextScene, nextSceneArt);
  EXPECT_TRUE(shown[0]->texture()->resting());
  EXPECT_FALSE(shown[0]->texture()->HoldsPixels());
  EXPECT_FALSE(shown[1]->texture()->resting()) << "the next scene opens with it";
  EXPECT_TRUE(unused.expired());
  FramesUntil(kNextScene, 100);
  EXPECT_EQ(readsByTheBuild, 0);
}

}  // namespace
