/*
 * Holds the engine's pixel blending to SDL's own result, byte for byte. Each comparison fills a
 * source and two identical targets, lets SDL blit onto one and the engine blend onto the other,
 * and then compares the rows. BlendPixels gets random pixels, while BlendRowColours gets rows of a
 * single colour. A last test checks that blending into part of a surface leaves the rest
 * untouched.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "engine/render/pixel_blend.h"

namespace {

using engine::BlendPixels;
using engine::PixelRows;

// Owns one 32-bit RGBA surface and frees it at the end of its scope; copying is deleted because
// two owners would free it twice.
struct Surface {
  explicit Surface(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {}
  ~Surface() { SDL_FreeSurface(surface); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Rows are pitch bytes apart, which may be more than four times the width.
  std::uint8_t* Row(int y) const {
    return static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
  }
  PixelRows Rows() const { return {static_cast<std::uint8_t*>(surface->pixels), surface->pitch}; }

  SDL_Surface* surface;
};

// Every byte drawn at random, with clear and opaque pixels among them.
void Scatter(const Surface& pixels, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < pixels.surface->h; ++y) {
    std::uint8_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.surface->w; ++x) {
      for (int c = 0; c < 4; ++c) row[4 * x + c] = static_cast<std::uint8_t>(byte(random));
      if (x % 7 == 0) row[4 * x + 3] = 0;
      // Comes second and so wins where both apply: columns 0 and 35 end up opaque, not clear.
      if (x % 5 == 0) row[4 * x + 3] = 255;
    }
  }
}

struct Case {
  int width;
  int height;
  std::uint8_t alpha;
};

class BlendPixelsTest : public testing::TestWithParam<Case> {};

TEST_P(BlendPixelsTest, MatchesSdlsOwnBlendByteForByte) {
  const Case& c = GetParam();
  // The seed comes from the case itself, so a failing case fails again with the same pixels.
  std::mt19937 random(c.width * 31 + c.alpha);
  Surface source(c.width, c.height);
  Surface ours(c.width, c.height);
  Surface sdls(c.width, c.height);
  Scatter(source, random);
  Scatter(ours, random);
  // The result depends on what lies underneath, so both targets must start out the same.
  std::memcpy(sdls.surface->pixels, ours.surface->pixels,
              std::size_t(ours.surface->pitch) * c.height);

  SDL_SetSurfaceBlendMode(source.surface, SDL_BLENDMODE_BLEND);
  // SDL keeps the extra alpha as state of the source surface; the engine's function takes it as an
  // argument.
  SDL_SetSurfaceAlphaMod(source.surface, c.alpha);
  ASSERT_EQ(SDL_BlitSurface(source.surface, nullptr, sdls.surface, nullptr), 0);
  BlendPixels(source.Rows(), ours.Rows(), c.width, c.height, c.alpha);

  for (int y = 0; y < c.height; ++y)
    ASSERT_EQ(std::memcmp(ours.Row(y), sdls.Row(y), std::size_t(c.width) * 4), 0) << "row " << y;
}

// Widths that leave every remainder of four, full alpha and lowered ones, nothing at all.
INSTANTIATE_TEST_SUITE_P(Shapes, BlendPixelsTest,
                         testing::Values(Case{256, 64, 255}, Case{1, 3, 255}, Case{6, 5, 255},
                                         Case{259, 40, 255}, Case{257, 40, 63}, Case{130, 20, 1},
                                         Case{131, 20, 254}, Case{3, 9, 128}, Case{64, 8, 0}));

// Rows of one colour each, clear, opaque and between, at full and lowered alpha.
TEST(BlendPixelsTest, RowsOfOneColourMatchSdlsOwnBlend) {
  for (const Case c : {Case{259, 24, 255}, Case{6, 24, 255}, Case{130, 24, 90}}) {
    SCOPED_TRACE(c.width);
    std::mt19937 random(c.width);
    Surface source(c.width, c.height);
    Surface ours(c.width, c.height);
    Surface sdls(c.width, c.height);
    Scatter(ours, random);
    std::memcpy(sdls.surface->pixels, ours.surface->pixels,
                std::size_t(ours.surface->pitch) * c.height);
    for (int y = 0; y < c.height; ++y) {
      // Rows go in turn through clear, opaque and partly clear. The last kind runs from 20 in row
      // 2 to 230 in row 23, so with 24 rows the product still fits a byte.
      const std::uint8_t alpha = y % 3 == 0   ? 0
                                 : y % 3 == 1 ? 255
                                              : static_cast<std::uint8_t>(y * 10);
      for (int x = 0; x < c.width; ++x) {
        std::uint8_t* pixel = source.Row(y) + 4 * x;
        pixel[0] = static_cast<std::uint8_t>(y * 9);
        pixel[1] = static_cast<std::uint8_t>(200 - y);
        pixel[2] = 77;
        pixel[3] = alpha;
      }
    }
    SDL_SetSurfaceBlendMode(source.surface, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(source.surface, c.alpha);
    ASSERT_EQ(SDL_BlitSurface(source.surface, nullptr, sdls.surface, nullptr), 0);
    engine::BlendRowColours(source.Rows(), ours.Rows(), c.width, c.height, c.alpha);
    // Compares only the pixels of each row, leaving out padding that the pitch may add.
    for (int y = 0; y < c.height; ++y)
      ASSERT_EQ(std::memcmp(ours.Row(y), sdls.Row(y), std::size_t(c.width) * 4), 0) << "row " << y;
  }
}

TEST(BlendPixelsTest, BlendsOnlyTheAreaGiven) {
  Surface source(8, 8);
  Surface target(8, 8);
  std::memset(source.surface->pixels, 200, std::size_t(source.surface->pitch) * 8);
  std::memset(target.surface->pixels, 10, std::size_t(target.surface->pitch) * 8);
  // Two by two pixels in the middle of the target.
  PixelRows middle{target.Row(3) + 4 * 3, target.surface->pitch};
  // The area starts at pixel (3, 3) but keeps the pitch of the whole target, so each next row
  // lands in the same columns.
  BlendPixels(source.Rows(), middle, 2, 2, 255);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Source bytes of 200 over a target of 10 change every blended pixel, so a byte still at 10
      // marks one that was not touched.
      const bool inside = x >= 3 && x < 5 && y >= 3 && y < 5;
      EXPECT_EQ(target.Row(y)[4 * x] != 10, inside) << x << "," << y;
    }
  }
}

}  // namespace
