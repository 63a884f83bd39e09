#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/resources.h"
#include "engine/render/art_cache.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "support/failing_file_system.h"
#include "support/same_pixels.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::ArtCache;
using engine::Texture;

namespace {

using testing_support::SamePixels;

constexpr std::string_view kSource = "<svg width=\"3\" height=\"2\"/>";

// A small texture whose every pixel differs, so that a shifted or truncated copy shows.
std::shared_ptr<Texture> Pattern(int width, int height, int seed) {
  auto texture = Texture::Create(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int i = 0; i < width * 4; ++i) row[i] = static_cast<Uint8>(seed + y * 31 + i * 7);
  }
  return texture;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ArtCacheTest : public ::testing::Test {
 protected:
  std::optional<testing_support::TestRuntime> run_{std::in_place};
  testing_support::TempFolder folder_;
  ArtCache cache_{folder_.path() / "horlune", "1.0.0"};
};

TEST_F(ArtCacheTest, GivesBackWhatItKeptAndNothingElse) {
  EXPECT_EQ(cache_.Find(kSource, 3, 2), nullptr);
  auto kept = Pattern(3, 2, 5);
  cache_.Keep(kSource, 3, 2, *kept);

  auto found = cache_.Find(kSource, 3, 2);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(SamePixels(*found, *kept));
  EXPECT_EQ(cache_.Find(kSource, 2, 3), nullptr);
  EXPECT_EQ(cache_.Find("<svg width=\"3\" height=\"3\"/>", 3, 2), nullptr);
}

TEST_F(ArtCacheTest, AnotherVersionsEntryIsAMissAndIsReplaced) {
  cache_.Keep(kSource, 3, 2, *Pattern(3, 2, 5));
  ArtCache newer(folder_.path() / "horlune", "1.0.1");
  EXPECT_EQ(newer.Find(kSource, 3, 2), nullptr);

  auto redrawn = Pattern(3, 2, 9);
  newer.Keep(kSource, 3, 2, *redrawn);
  auto found = newer.Find(kSource, 3, 2);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(SamePixels(*found, *redrawn));
  EXPECT_EQ(cache_.Find(kSource, 3, 2), nullptr);
}

TEST_F(ArtCacheTest, PicturesOfAnyShapeComeBackByteForByte) {
  // Rows whose length is not a multiple of the checksum's word check it across pieces.
  for (auto [width, height] : {std::pair{1, 1}, {37, 5}, {5, 37}, {64, 3}}) {
    auto kept = Pattern(width, height, width);
    cache_.Keep(kSource, width, height, *kept);
    auto found = cache_.Find(kSource, width, height);
    ASSERT_NE(found, nullptr) << width << "x" << height;
    EXPECT_TRUE(SamePixels(*found, *kept)) << width << "x" << height;
  }
}

// The kept 3x2 entry: header, pixel width and height, 24 pixel bytes, checksum.
constexpr std::size_t kChecksumAt = 8;
constexpr std::size_t kPixelsAt = kChecksumAt + 3 * 2 * 4;
constexpr std::size_t kPixelHeightAt = kPixelsAt + 8;
constexpr std::size_t kPixelWidthAt = kPixelHeightAt + 8;

// Counting from the entry's end.
void PutNumber(std::string& entry, std::size_t fromEnd, std::uint64_t value) {
  std::memcpy(entry.data() + entry.size() - fromEnd, &value, sizeof value);
}

TEST_F(ArtCacheTest, ADamagedEntryIsAMiss) {
  cache_.Keep(kSource, 3, 2, *Pattern(3, 2, 5));
  std::filesystem::path entry = cache_.EntryPath(kSource, 3, 2);
  const std::string sound = ReadAll(entry);
  ASSERT_GT(sound.size(), kPixelWidthAt);

  struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"a pixel byte flipped", [](std::string& e) { e[e.size() - 12] ^= 0x40; }},
      {"the checksum flipped", [](std::string& e) { e[e.size() - 1] ^= 0x01; }},
      {"the header flipped", [](std::string& e) { e[0] ^= 0x01; }},
      {"cut in the checksum", [](std::string& e) { e.resize(e.size() - 1); }},
      {"cut in the pixels", [](std::string& e) { e.resize(e.size() - kPixelsAt + 10); }},
      {"cut in the pixel size", [](std::string& e) { e.resize(e.size() - kPixelWidthAt + 4); }},
      {"only its start", [](std::string& e) { e.resize(10); }},
      {"empty", [](std::string& e) { e.clear(); }},
      {"a byte too many", [](std::string& e) { e += "x"; }},
      {"a megabyte too many", [](std::string& e) { e.append(1 << 20, 'x'); }},
      {"a pixel width that wraps around",
       [](std::string& e) { PutNumber(e, kPixelWidthAt, ~0ull); }},
      {"a pixel height of nothing", [](std::string& e) { PutNumber(e, kPixelHeightAt, 0); }},
      // Within a rounding of the asked size, but more pixels than the entry holds.
      {"a pixel size larger than its pixels",
       [](std::string& e) { PutNumber(e, kPixelWidthAt, 5); }},
  };
  for (const Damage& damage : damages) {
    std::string damaged = sound;
    damage.apply(damaged);
    WriteAll(entry, damaged);
    EXPECT_EQ(cache_.Find(kSource, 3, 2), nullptr) << damage.name;
  }
  std::filesystem::remove(entry);
  std::filesystem::create_directory(entry);
  EXPECT_EQ(cache_.Find(kSource, 3, 2), nullptr);
}

// A read that fails at any point of the entry is told, and no partly read picture comes back.
TEST_F(ArtCacheTest, AFailedReadIsAToldMiss) {
  auto kept = Pattern(3, 2, 5);
  cache_.Keep(kSource, 3, 2, *kept);
  testing_support::FailingFileSystem counting;
  std::string problem;
  ASSERT_NE(cache_.Find(counting, kSource, 3, 2, problem), nullptr);
  const auto reads = std::count(counting.Calls().begin(), counting.Calls().end(), "Read");
  ASSERT_GT(reads, 2);

  for (int failing = 1; failing <= reads; ++failing) {
    testing_support::FailingFileSystem files;
    files.FailStep("Read", failing);
    problem.clear();
    EXPECT_EQ(cache_.Find(files, kSource, 3, 2, problem), nullptr) << "read " << failing;
    EXPECT_TRUE(problem.starts_with("Art cache: cannot read an entry: ")) << problem;
  }
  problem.clear();
  auto found = cache_.Find(counting, kSource, 3, 2, problem);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(SamePixels(*found, *kept));
  EXPECT_EQ(problem, "");
}

// Vector art scaled to fit may come out a pixel off the size asked for; it is found by the asked
// size, and a pixel size in the entry that is far off (damaged) is a miss.
TEST_F(ArtCacheTest, ArtRoundedByAPixelIsFoundByTheSizeAskedFor) {
  auto rounded = Pattern(2, 2, 7);
  cache_.Keep(kSource, 3, 2, *rounded);
  auto found = cache_.Find(kSource, 3, 2);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(SamePixels(*found, *rounded));

  std::filesystem::path entry = cache_.EntryPath(kSource, 3, 2);
  std::string damaged = ReadAll(entry);
  // The pixel width follows the header, just before the pixel size's height and the pixels.
  const std::size_t widthAt = damaged.size() - 8 - 2 * 2 * 4 - 16;
  damaged[widthAt + 6] = '\x7f';
  WriteAll(entry, damaged);
  EXPECT_EQ(cache_.Find(kSource, 3, 2), nullptr);

  cache_.Keep(kSource, 9, 2, *rounded);
  EXPECT_FALSE(std::filesystem::exists(cache_.EntryPath(kSource, 9, 2)));
}

class SpritesArtCacheTest : public ArtCacheTest {
 protected:
  SpritesArtCacheTest() { StartRun(); }

  // The game starting again: nothing in memory, the same cache on disk.
  void StartRun() {
    if (run_) {
      run_.reset();
      run_.emplace();
    }
    engine::Resources::SetRoot(ui_test::FixturesRoot());
    engine::Sprites::UseArtCache(shared_);
  }

  std::string source_ = ReadAll(ui_test::FixturesRoot() / "Shapes" / "half_green.svg");
  std::shared_ptr<const ArtCache> shared_ =
      std::make_shared<ArtCache>(folder_.path() / "horlune", "1.0.0");
};

TEST_F(SpritesArtCacheTest, ASecondRunTakesTheArtFromTheCache) {
  auto first = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(shared_->Find(source_, 60, 30), nullptr);

  // Planted pixels show that the next run reads the cache instead of rasterising.
  auto planted = Pattern(60, 30, 3);
  shared_->Keep(source_, 60, 30, *planted);
  StartRun();
  auto second = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(SamePixels(*second->texture(), *planted));
  EXPECT_EQ(second->rect().width, 40);
}

TEST_F(SpritesArtCacheTest, ADamagedEntryIsRasterisedAgainAndRewritten) {
  auto fresh = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(fresh, nullptr);
  std::filesystem::path entry = shared_->EntryPath(source_, 60, 30);
  WriteAll(entry, ReadAll(entry).substr(0, 100));

  StartRun();
  auto again = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(SamePixels(*again->texture(), *fresh->texture()));
  auto rewritten = shared_->Find(source_, 60, 30);
  ASSERT_NE(rewritten, nullptr);
  EXPECT_TRUE(SamePixels(*rewritten, *fresh->texture()));
}

// Pixels a GPU let go are made again from the cache before the rasteriser is asked.
TEST_F(SpritesArtCacheTest, PixelsLetGoComeBackFromTheCache) {
  auto sprite = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(sprite, nullptr);
  auto planted = Pattern(60, 30, 3);
  shared_->Keep(source_, 60, 30, *planted);

  sprite->texture()->LetPixelsGo();
  ASSERT_FALSE(sprite->texture()->HoldsPixels());
  EXPECT_TRUE(SamePixels(*sprite->texture(), *planted));
  EXPECT_TRUE(sprite->texture()->HoldsPixels());
}

}  // namespace
