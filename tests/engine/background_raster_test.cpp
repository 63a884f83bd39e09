#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/resources.h"
#include "engine/render/art_cache.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "support/same_pixels.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using testing_support::SamePixels;

// Large enough for the worker at quality 1, with edges and a gradient the rasteriser must blend.
constexpr std::string_view kLarge = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700" viewBox="0 0 1000 700">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#2a8"/><stop offset="1" stop-color="#fd3" stop-opacity="0.4"/></linearGradient></defs>
<rect x="0" y="0" width="1000" height="700" fill="url(#g)"/>
<circle cx="410.3" cy="333.7" r="271.9" fill="#c34" fill-opacity="0.6"/>
<path d="M10 690 L500 20 L990 690 Z" fill="none" stroke="#135" stroke-width="7.5"/>
</svg>)svg";
constexpr std::string_view kSmall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80"><circle cx="50" cy="40" r="33" fill="#36c"/></svg>)";

class BackgroundRasterTest : public ::testing::Test {
 protected:
  BackgroundRasterTest() {
    std::filesystem::create_directories(root_.path() / "Art");
    for (int copy = 0; copy < 4; ++copy)
      std::ofstream(root_.path() / "Art" / ("large" + std::to_string(copy) + ".svg")) << kLarge;
    std::ofstream(root_.path() / "Art" / "small.svg") << kSmall;
    StartRun(false);
  }

  // The game starting again: nothing in memory, the files (and the cache) as they are.
  void StartRun(bool withCache) {
    run_.reset();
    run_.emplace();
    engine::Resources::SetRoot(root_.path());
    engine::Sprites::SetSvgQuality(1.0f);
    if (withCache) engine::Sprites::UseArtCache(cache_);
  }

  testing_support::TempFolder root_;
  testing_support::TempFolder cacheFolder_;
  std::shared_ptr<const engine::ArtCache> cache_ =
      std::make_shared<engine::ArtCache>(cacheFolder_.path(), "1.0.0");
  std::optional<testing_support::TestRuntime> run_;
};

TEST_F(BackgroundRasterTest, APictureMadeOnTheWorkerEqualsOneLoadedDirectly) {
  for (bool withCache : {false, true}) {
    StartRun(withCache);
    engine::Sprites::StartAhead("Art/large0");
    auto ahead = engine::Sprites::Load("Art/large0");
    ASSERT_NE(ahead, nullptr) << withCache;
    std::shared_ptr<const engine::Texture> aheadPixels = ahead->texture();

    // Without the cache a direct rasterisation; with it, the entry the worker kept.
    StartRun(withCache);
    auto direct = engine::Sprites::Load("Art/large0");
    ASSERT_NE(direct, nullptr) << withCache;
    EXPECT_EQ(aheadPixels->width(), 1000);
    EXPECT_TRUE(SamePixels(*aheadPixels, *direct->texture())) << withCache;
    EXPECT_EQ(ahead->rect().width, direct->rect().width);
    EXPECT_EQ(ahead->rect().height, direct->rect().height);
  }
}

TEST_F(BackgroundRasterTest, LoadAheadTakesTheWorkersPictureInSoItsUseReadsNothing) {
  engine::Sprites::StartAhead("Art/large1");
  engine::Sprites::StartAhead("Art/small");
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 0) << "only the worker reads";
  engine::Sprites::WaitForBackgroundWork();

  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/large1"));
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 1);
  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/small")) << "small art is loaded at once";
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 2);

  EXPECT_NE(engine::Sprites::Load("Art/large1"), nullptr);
  EXPECT_NE(engine::Sprites::Load("Art/small"), nullptr);
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 2);
}

TEST_F(BackgroundRasterTest, LoadAheadOfALargePictureHandsItToTheWorkerFirst) {
  EXPECT_FALSE(engine::Sprites::LoadAhead("Art/large2"));
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 0);
  engine::Sprites::WaitForBackgroundWork();
  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/large2"));
  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/large2"));
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 1);
}

// Work queued and in flight when the process state is reset is dropped or finished, never left
// running against the next run.
TEST_F(BackgroundRasterTest, AResetWithWorkInFlightJoinsTheWorker) {
  for (bool withCache : {false, true}) {
    StartRun(withCache);
    for (int copy = 0; copy < 4; ++copy)
      engine::Sprites::StartAhead("Art/large" + std::to_string(copy));
    StartRun(withCache);
    EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 0);
    EXPECT_NE(engine::Sprites::Load("Art/large3"), nullptr) << withCache;
  }
}

}  // namespace
