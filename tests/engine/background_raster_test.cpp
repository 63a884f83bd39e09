#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/render/art_cache.h"
#include "engine/render/background_raster.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "support/same_pixels.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using testing_support::SamePixels;

// Large enough for the worker at quality 1, with edges and a gradient the rasteriser must blend.
constexpr std::string_view kLarge =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700" viewBox="0 0 1000 700">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#2a8"/><stop offset="1" stop-color="#fd3" stop-opacity="0.4"/></linearGradient></defs>
<rect x="0" y="0" width="1000" height="700" fill="url(#g)"/>
<circle cx="410.3" cy="333.7" r="271.9" fill="#c34" fill-opacity="0.6"/>
<path d="M10 690 L500 20 L990 690 Z" fill="none" stroke="#135" stroke-width="7.5"/>
</svg>)svg";
constexpr std::string_view kSmall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80"><circle cx="50" cy="40" r="33" fill="#36c"/></svg>)";

constexpr int kCopies = 3 * engine::BackgroundRaster::kMostWorkers;

class BackgroundRasterTest : public ::testing::Test {
 protected:
  BackgroundRasterTest() {
    std::filesystem::create_directories(root_.path() / "Art");
    for (int copy = 0; copy < kCopies; ++copy)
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

TEST_F(BackgroundRasterTest, APictureMadeOnTheWorkersEqualsOneLoadedDirectly) {
  const std::vector<std::string> pictures{"Art/small", "Art/large0", "Art/large1"};
  for (bool withCache : {false, true}) {
    StartRun(withCache);
    engine::Sprites::StartAhead(pictures);
    std::vector<std::shared_ptr<const engine::Sprite>> ahead;
    for (const std::string& path : pictures) ahead.push_back(engine::Sprites::Load(path));

    // Entries are written after the pixels are handed over.
    engine::Sprites::WaitForBackgroundWork();
    if (withCache) {
      EXPECT_TRUE(std::filesystem::exists(cache_->EntryPath(kSmall, 100, 80)));
      EXPECT_TRUE(std::filesystem::exists(cache_->EntryPath(kLarge, 1000, 700)));
    }
    // Without the cache a direct rasterisation; with it, the entry the workers kept.
    StartRun(withCache);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      auto direct = engine::Sprites::Load(pictures[i]);
      ASSERT_NE(ahead[i], nullptr) << pictures[i] << withCache;
      ASSERT_NE(direct, nullptr) << pictures[i] << withCache;
      EXPECT_TRUE(SamePixels(*ahead[i]->texture(), *direct->texture())) << pictures[i] << withCache;
      EXPECT_EQ(ahead[i]->rect().width, direct->rect().width);
      EXPECT_EQ(ahead[i]->rect().height, direct->rect().height);
    }
    EXPECT_EQ(ahead[0]->texture()->width(), 100);
    EXPECT_EQ(ahead[1]->texture()->width(), 1000);
  }
}

TEST_F(BackgroundRasterTest, LoadAheadTakesTheWorkersPictureInSoItsUseReadsNothing) {
  engine::Sprites::StartAhead({"Art/large1", "Art/small"});
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 0) << "only the workers read";
  engine::Sprites::WaitForBackgroundWork();

  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/large1"));
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 1);
  EXPECT_TRUE(engine::Sprites::LoadAhead("Art/small"));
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
    // More than there are workers, so that some are still queued.
    std::vector<std::string> pictures;
    for (int copy = 0; copy < kCopies; ++copy)
      pictures.push_back("Art/large" + std::to_string(copy));
    engine::Sprites::StartAhead(pictures);
    StartRun(withCache);
    EXPECT_EQ(engine::Sprites::ReadsFromFiles(), 0);
    EXPECT_NE(engine::Sprites::Load("Art/large3"), nullptr) << withCache;
  }
}

// Jobs that each need the other running to finish: only a pool that works on them at once
// gets through. Each result comes back under its own name, taken or waited for.
TEST(BackgroundRasterPoolTest, WorksOnSeveralJobsAtOnce) {
  constexpr int kJobs = 4;
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  engine::BackgroundRaster pool(kJobs);
  for (int job = 0; job < kJobs; ++job) {
    pool.Start("job" + std::to_string(job), [&, job] {
      std::unique_lock lock(mutex);
      ++started;
      changed.notify_all();
      // Bounded, so that a pool that runs one job at a time fails instead of hanging.
      bool together =
          changed.wait_for(lock, std::chrono::seconds(20), [&] { return started == kJobs; });
      engine::BackgroundRaster::Made made;
      made.problem = together ? "job" + std::to_string(job) : "alone";
      return made;
    });
  }
  std::optional<engine::BackgroundRaster::Made> last =
      pool.TakeWaiting("job" + std::to_string(kJobs - 1));
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->problem, "job" + std::to_string(kJobs - 1));
  pool.WaitIdle();
  for (int job = 0; job < kJobs - 1; ++job) {
    std::optional<engine::BackgroundRaster::Made> made =
        pool.TakeIfMade("job" + std::to_string(job));
    ASSERT_TRUE(made.has_value()) << job;
    EXPECT_EQ(made->problem, "job" + std::to_string(job));
    EXPECT_FALSE(pool.Knows("job" + std::to_string(job))) << "taken once";
  }
}

// Going away with workers busy and work queued: the running jobs finish, the queued never start,
// and every worker is joined (the test would hang or crash otherwise).
TEST(BackgroundRasterPoolTest, GoingAwayDropsQueuedWorkAndJoinsBusyWorkers) {
  constexpr unsigned kWorkers = 2;
  std::mutex mutex;
  std::condition_variable changed;
  unsigned running = 0;
  bool release = false;
  int queuedRan = 0;
  std::thread releaser;
  {
    engine::BackgroundRaster pool(kWorkers);
    for (unsigned job = 0; job < kWorkers; ++job) {
      pool.Start("busy" + std::to_string(job), [&] {
        std::unique_lock lock(mutex);
        ++running;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return engine::BackgroundRaster::Made{};
      });
    }
    for (int job = 0; job < 5; ++job) {
      pool.Start("queued" + std::to_string(job), [&] {
        std::lock_guard lock(mutex);
        ++queuedRan;
        return engine::BackgroundRaster::Made{};
      });
    }
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return running == kWorkers; });
    }
    // The busy jobs end only once the pool, going away, has dropped its queue: no queued job may
    // start after that.
    releaser = std::thread([&] {
      while (pool.Knows("queued0")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard lock(mutex);
      release = true;
      changed.notify_all();
    });
  }
  releaser.join();
  EXPECT_EQ(queuedRan, 0);
}

// The disk write after a picture is made never holds its pixels back, runs on a worker even
// when the main thread made the picture itself, and tells its problem afterwards.
TEST(BackgroundRasterPoolTest, WorkLeftAfterTheHandOverRunsOnAWorkerWithoutHoldingThePixels) {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::vector<std::thread::id> wroteOn;
  auto write = [&](std::string problem) {
    return [&, problem] {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return open; });
      wroteOn.push_back(std::this_thread::get_id());
      return problem;
    };
  };
  engine::BackgroundRaster pool(1);
  pool.Start("onWorker", [&] { return engine::BackgroundRaster::Made{nullptr, "", write("")}; });
  // The one worker is busy with the first (making it or held in its write), so the main thread
  // makes this one itself, unless it took the first itself: both writes are the worker's either
  // way.
  pool.Start("here", [&] {
    return engine::BackgroundRaster::Made{nullptr, "", write("disk full")};
  });
  ASSERT_TRUE(pool.TakeWaiting("onWorker").has_value()) << "taken while its write waits";
  ASSERT_TRUE(pool.TakeWaiting("here").has_value());
  {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  pool.WaitIdle();
  ASSERT_EQ(wroteOn.size(), 2u);
  EXPECT_NE(wroteOn[0], std::this_thread::get_id());
  EXPECT_NE(wroteOn[1], std::this_thread::get_id());
  EXPECT_EQ(pool.TakeProblems(), std::vector<std::string>{"disk full"});
  EXPECT_TRUE(pool.TakeProblems().empty());
}

}  // namespace
