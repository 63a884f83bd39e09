#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/scaled_copies.h"
#include "engine/render/texture.h"
#include "support/software_canvas.h"

using engine::Color;
using engine::DrawList;
using engine::DrawListRenderer;
using engine::DrawQuad;
using engine::Vec2;
using testing_support::Compare;
using testing_support::SoftwareCanvas;

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// A texture whose pixel (x, y), counted from the top, is `rgba(x, y)`.
template <typename Rgba>
std::shared_ptr<engine::Texture> Painted(int width, int height, Rgba rgba) {
  auto texture = engine::Texture::Create(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      const std::array<Uint8, 4> pixel = rgba(x, y);
      std::copy(pixel.begin(), pixel.end(), row + 4 * x);
    }
  }
  return texture;
}

// Stripes and soft alpha, so that any change of sampling shows.
std::shared_ptr<engine::Texture> Pattern(int width, int height) {
  return Painted(width, height, [](int x, int y) {
    return std::array<Uint8, 4>{
        static_cast<Uint8>((x * 37) % 256), static_cast<Uint8>((y * 53) % 256),
        static_cast<Uint8>(((x / 7 + y / 5) % 2) * 255), static_cast<Uint8>(128 + (x + y) % 128)};
  });
}

// Smooth gradients, opaque: turning it may only change the edges.
std::shared_ptr<engine::Texture> Gradient(int width, int height) {
  return Painted(width, height, [width, height](int x, int y) {
    return std::array<Uint8, 4>{static_cast<Uint8>(255 * x / width),
                                static_cast<Uint8>(255 * y / height), 40, 255};
  });
}

// An upright quad with its lower-left corner at (x, y), y up from the bottom of the screen.
DrawQuad Upright(std::shared_ptr<const engine::Texture> texture, float x, float y, float width,
                 float height) {
  DrawQuad quad;
  quad.corners = {Vec2{x, y}, Vec2{x, y + height}, Vec2{x + width, y + height}, Vec2{x + width, y}};
  quad.texture = std::move(texture);
  return quad;
}

// A quad of the given size around `centre`, turned counter-clockwise by `degrees`.
DrawQuad Turned(std::shared_ptr<const engine::Texture> texture, Vec2 centre, float width,
                float height, float degrees) {
  const float radians = degrees * 3.14159265f / 180.0f;
  const Vec2 side{std::cos(radians) * width / 2, std::sin(radians) * width / 2};
  const Vec2 up{-std::sin(radians) * height / 2, std::cos(radians) * height / 2};
  DrawQuad quad;
  quad.corners = {centre - side - up, centre - side + up, centre + side + up, centre + side - up};
  quad.texture = std::move(texture);
  return quad;
}

DrawList OneQuad(DrawQuad quad) {
  DrawList list;
  list.Clear(Color{0.2f, 0.4f, 0.6f, 1.0f});
  list.Add(std::move(quad));
  return list;
}

// Art with a see-through frame around it (only the inside is blended) or wholly opaque (not
// blended where it shows).
std::shared_ptr<engine::Texture> Framed(int width, int height, bool opaque) {
  auto texture = Pattern(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      bool frame = x < 20 || y < 12 || x >= width - 9 || y >= height - 15;
      row[4 * x + 3] = opaque ? 255 : frame ? 0 : row[4 * x + 3];
    }
  }
  return texture;
}

// A layer like an evening tint: each row one colour and alpha, changing from row to row.
std::shared_ptr<engine::Texture> Rows(int width, int height) {
  return Painted(width, height, [](int, int y) {
    return std::array<Uint8, 4>{static_cast<Uint8>(250 - y), static_cast<Uint8>(90 + y),
                                static_cast<Uint8>(40), static_cast<Uint8>(30 + y)};
  });
}

// Opaque art with a see-through margin on the left and a soft window in it: rows of clear, soft
// and opaque runs.
std::shared_ptr<engine::Texture> Windowed(int width, int height) {
  auto texture = Pattern(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      const bool window = x > width / 3 && x < width / 2 && y > height / 4 && y < height / 2;
      row[4 * x + 3] = x < 15 + y / 4 ? 0 : window ? row[4 * x + 3] : 255;
    }
  }
  return texture;
}

enum class Art { Soft, Framed, Opaque, Rows, Windowed };

struct CopyCase {
  std::string name;
  float x, y, width, height;
  Color tint = Color::White();
  Art art = Art::Soft;
  bool mirrored = false;
};

class ScaledCopyTest : public ::testing::TestWithParam<CopyCase> {};

// The software renderer now blits a copy stretched once, blended by our own code; the pixels must
// be the ones SDL drew when it stretched and blended the texture itself at every frame, off the
// screen's edges too.
TEST_P(ScaledCopyTest, DrawsTheSamePixelsAsTheRenderersOwnStretch) {
  const CopyCase& copy = GetParam();
  auto texture = copy.art == Art::Soft       ? Pattern(150, 90)
                 : copy.art == Art::Rows     ? Rows(150, 90)
                 : copy.art == Art::Windowed ? Windowed(150, 90)
                                             : Framed(150, 90, copy.art == Art::Opaque);
  DrawQuad quad = Upright(texture, copy.x, copy.y, copy.width, copy.height);
  quad.tint = copy.tint;
  if (copy.mirrored) quad.uv = {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}};
  DrawList list = OneQuad(quad);
  SoftwareCanvas oneToOne(kScreenWidth, kScreenHeight);
  SoftwareCanvas stretched(kScreenWidth, kScreenHeight, DrawListRenderer::Copies::Stretched);
  ASSERT_TRUE(oneToOne.Draw(list));
  ASSERT_TRUE(stretched.Draw(list));
  EXPECT_EQ(Compare(oneToOne.surface(), stretched.surface(), 0).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ScaledCopyTest,
    ::testing::Values(
        CopyCase{"Inside", 20.3f, 30.6f, 173.4f, 97.2f},
        CopyCase{"Enlarged", 10.0f, 10.0f, 290.7f, 210.2f},
        CopyCase{"OffTheLeftAndBottom", -41.5f, -23.2f, 173.0f, 97.0f},
        CopyCase{"OffTheRightAndTop", 250.5f, 190.0f, 173.0f, 97.0f},
        CopyCase{"LargerThanTheScreen", -60.0f, -40.0f, 450.0f, 330.0f},
        CopyCase{"Tinted", -20.0f, 100.0f, 120.0f, 200.0f, Color{0.8f, 0.4f, 0.2f, 0.5f}},
        CopyCase{"FramedOffTheLeft", -30.7f, 50.2f, 211.3f, 120.8f, Color::White(), Art::Framed},
        CopyCase{"FramedAndMirrored", 70.2f, 50.5f, 211.3f, 120.8f, Color::White(), Art::Framed,
                 true},
        CopyCase{"OpaqueCoveringTheScreen", -25.5f, -18.5f, 371.0f, 277.0f, Color::White(),
                 Art::Opaque},
        CopyCase{"OpaqueHalfSeeThrough", 30.0f, 40.0f, 200.0f, 100.0f,
                 Color{1.0f, 1.0f, 1.0f, 0.5f}, Art::Opaque},
        CopyCase{"SoftFadedOffTheTop", 40.5f, 170.2f, 200.0f, 100.0f,
                 Color{1.0f, 1.0f, 1.0f, 0.25f}},
        CopyCase{"OpaqueWithAWindowOffTheLeft", -20.5f, 60.2f, 251.3f, 140.8f, Color::White(),
                 Art::Windowed},
        CopyCase{"OpaqueWithAWindowFaded", 50.5f, 20.2f, 151.3f, 140.8f,
                 Color{1.0f, 1.0f, 1.0f, 0.7f}, Art::Windowed},
        CopyCase{"RowsOfOneColourOverTheScreen", -30.2f, -20.7f, 381.0f, 281.0f, Color::White(),
                 Art::Rows},
        CopyCase{"RowsOfOneColourFaded", 11.0f, -5.5f, 301.0f, 131.0f,
                 Color{1.0f, 1.0f, 1.0f, 0.6f}, Art::Rows}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

// A turned rectangle is its texture turned, not a blend over its whole bounding box: inside it
// shows the texture, beside it the background, and it lies where the triangles put it.
TEST(TurnedQuadTest, IsDrawnAsATurnedTextureWhereTheGeometryWas) {
  auto texture = Gradient(60, 40);
  DrawList list = OneQuad(Turned(texture, {160, 120}, 200, 50, 30));
  SoftwareCanvas oneToOne(kScreenWidth, kScreenHeight);
  SoftwareCanvas geometry(kScreenWidth, kScreenHeight, DrawListRenderer::Copies::Stretched);
  ASSERT_TRUE(oneToOne.Draw(list));
  ASSERT_TRUE(geometry.Draw(list));
  // Only the edge differs, where the two rasterisers cover pixels differently: the rectangle's
  // outline is about 0.7% of the screen.
  auto difference = Compare(oneToOne.surface(), geometry.surface());
  EXPECT_LT(difference.shareOver, 0.007);
  EXPECT_LT(difference.mean, 1.0);

  SDL_Surface* drawn = oneToOne.surface();
  auto pixel = [&](int x, int yUp) {
    const auto* p =
        static_cast<const Uint8*>(drawn->pixels) + (kScreenHeight - 1 - yUp) * drawn->pitch + 4 * x;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const std::array<int, 3> background{51, 102, 153};
  // Corners of the bounding box, outside the turned rectangle.
  EXPECT_EQ(pixel(63, 51), background);
  EXPECT_EQ(pixel(257, 189), background);
  EXPECT_NE(pixel(160, 120), background);
}

// Frames that keep their bottom layers and change something above them, low down, in the middle
// and on top: each comes out as a renderer drawing it afresh draws it.
TEST(StillLayersTest, FramesBuiltOnKeptLayersMatchFramesDrawnWhole) {
  auto sky = Framed(150, 90, true);
  auto hills = Framed(150, 90, false);
  auto hand = Gradient(60, 40);
  auto frame = [&](float skyShift, float handDegrees, Color tint) {
    DrawList list = OneQuad(Upright(sky, -10.5f + skyShift, -8.0f, 340.0f, 260.0f));
    list.Add(Upright(hills, 20.3f, 10.6f, 273.4f, 97.2f));
    DrawQuad middle = Upright(hills, 60.0f, 120.0f, 120.0f, 80.0f);
    middle.tint = tint;
    list.Add(middle);
    list.Add(Turned(hand, {160, 120}, 200, 50, handDegrees));
    return list;
  };
  const Color plain = Color::White();
  const Color pressed{0.7f, 0.7f, 0.7f, 1.0f};
  const DrawList frames[] = {frame(0, 30, plain),   frame(0, 30, plain),   frame(0, 31, plain),
                             frame(0, 32, plain),   frame(0, 32, pressed), frame(0, 33, pressed),
                             frame(4, 33, pressed), frame(4, 33, pressed), frame(4, 34, plain),
                             frame(4, 34, plain)};
  SoftwareCanvas kept(kScreenWidth, kScreenHeight);
  for (const DrawList& list : frames) {
    SoftwareCanvas whole(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(kept.Draw(list));
    ASSERT_TRUE(whole.Draw(list));
    EXPECT_EQ(Compare(kept.surface(), whole.surface(), 0).largest, 0) << &list - frames;
  }
}

// A copy is made once for as long as it is drawn at that size, and let go as soon as a frame
// does not draw it.
TEST(ScaledCopiesTest, KeepsACopyWhileItIsDrawnAndDropsItAfter) {
  SoftwareCanvas canvas(kScreenWidth, kScreenHeight);
  engine::ScaledCopies copies(canvas.renderer());
  auto texture = Pattern(100, 50);
  const engine::ScaledCopies::Copy* first = copies.Get(texture, {0, 0, 100, 50}, 40, 20);
  ASSERT_NE(first, nullptr);
  copies.EndFrame();
  EXPECT_EQ(copies.Get(texture, {0, 0, 100, 50}, 40, 20), first);
  copies.EndFrame();
  EXPECT_EQ(copies.size(), 1u);
  // A tween's next size: the old one goes at the end of the frame that no longer drew it.
  EXPECT_NE(copies.Get(texture, {0, 0, 100, 50}, 41, 21), nullptr);
  copies.EndFrame();
  EXPECT_EQ(copies.size(), 1u);
  copies.EndFrame();
  EXPECT_EQ(copies.size(), 0u);
}

// Rows of one colour are blended from one pixel a row; any other art is not taken for it.
TEST(ScaledCopiesTest, KnowsACopyWhoseRowsAreEachOneColour) {
  SoftwareCanvas canvas(kScreenWidth, kScreenHeight);
  engine::ScaledCopies copies(canvas.renderer());
  EXPECT_TRUE(copies.Get(Rows(100, 50), {0, 0, 100, 50}, 230, 120)->oneColourRows);
  EXPECT_FALSE(copies.Get(Pattern(100, 50), {0, 0, 100, 50}, 230, 120)->oneColourRows);
  EXPECT_FALSE(copies.Get(Gradient(100, 50), {0, 0, 100, 50}, 230, 120)->oneColourRows);
}

}  // namespace
