#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/layer_blend.h"
#include "engine/render/texture.h"

namespace {

using engine::BlendLayer;
using engine::BlendLayers;
using engine::Texture;

// A texture whose pixel (x, y) is made by `colour`.
template <typename Colour>
std::shared_ptr<Texture> Painted(int width, int height, Colour colour) {
  auto texture = Texture::Create(width, height);
  SDL_Surface* surface = texture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      SDL_Color c = colour(x, y);
      row[4 * x] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = c.a;
    }
  }
  return texture;
}

// SDL's own blend of `layer` at `alpha` over `under`.
void SdlBlend(const Texture& layer, float alpha, SDL_Surface* under) {
  SDL_Surface* source = layer.surface();
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(source, static_cast<Uint8>(alpha * 255.0f + 0.5f));
  SDL_BlitSurface(source, nullptr, under, nullptr);
  SDL_SetSurfaceAlphaMod(source, 255);
}

int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
  int largest = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
    for (int i = 0; i < a->w * 4; ++i) largest = std::max(largest, std::abs(rowA[i] - rowB[i]));
  }
  return largest;
}

// A town-like picture under the layers: opaque, every pixel different.
std::shared_ptr<Texture> Town() {
  return Painted(32, 16, [](int x, int y) {
    return SDL_Color{Uint8(x * 8), Uint8(y * 16), Uint8(255 - x * 4), 255};
  });
}

std::shared_ptr<Texture> Gradient(SDL_Color top, SDL_Color bottom) {
  return Painted(32, 16, [=](int, int y) {
    auto mix = [&](Uint8 a, Uint8 b) { return Uint8(a + (b - a) * y / 15); };
    return SDL_Color{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                     mix(top.a, bottom.a)};
  });
}

TEST(LayerBlendTest, ShowsWhatDrawingTheLayersInOrderShows) {
  auto evening = Gradient({255, 122, 61, 31}, {255, 90, 42, 77});
  auto night = Gradient({10, 20, 70, 89}, {6, 12, 48, 153});
  const struct {
    const char* what;
    float evening, night;
  } cases[] = {{"dusk", 0.75f, 0.25f},
               {"evening", 1.0f, 0.0f},
               {"night", 0.0f, 1.0f},
               {"half and half", 0.5f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BlendLayer layers[] = {{evening.get(), c.evening}, {night.get(), c.night}};
    // Blended on their own, then laid over the town once.
    auto prepared = BlendLayers(nullptr, layers);
    ASSERT_NE(prepared, nullptr);
    auto once = Town();
    SdlBlend(*prepared, 1.0f, once->surface());
    // Each drawn over the town in turn, as the frame used to.
    auto inTurn = Town();
    SdlBlend(*evening, c.evening, inTurn->surface());
    SdlBlend(*night, c.night, inTurn->surface());
    EXPECT_LE(LargestDifference(once->surface(), inTurn->surface()), 3);
  }
}

TEST(LayerBlendTest, LayersOverAnOpaqueBaseStayOpaqueAndMatchSdl) {
  auto sky = Town();
  auto evening = Gradient({91, 75, 154, 255}, {240, 128, 90, 255});
  auto night = Gradient({20, 30, 80, 255}, {40, 40, 100, 255});
  const BlendLayer layers[] = {{evening.get(), 0.75f}, {night.get(), 0.25f}};
  auto prepared = BlendLayers(sky.get(), layers);
  ASSERT_NE(prepared, nullptr);
  auto inTurn = Town();
  SdlBlend(*evening, 0.75f, inTurn->surface());
  SdlBlend(*night, 0.25f, inTurn->surface());
  EXPECT_LE(LargestDifference(prepared->surface(), inTurn->surface()), 3);
  // The base itself is left as it was.
  EXPECT_EQ(LargestDifference(sky->surface(), Town()->surface()), 0);
}

TEST(LayerBlendTest, ALayerAtNoAlphaChangesNothing) {
  auto sky = Town();
  auto night = Gradient({20, 30, 80, 255}, {40, 40, 100, 255});
  const BlendLayer layers[] = {{night.get(), 0.0f}};
  auto prepared = BlendLayers(sky.get(), layers);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(LargestDifference(prepared->surface(), sky->surface()), 0);
}

// One pixel of a picture as a picture of its own.
std::shared_ptr<Texture> PixelOf(const Texture& picture, int x, int y) {
  const auto* p =
      static_cast<const std::uint8_t*>(picture.surface()->pixels) + y * picture.surface()->pitch;
  return Painted(1, 1, [p, x](int, int) {
    return SDL_Color{p[4 * x], p[4 * x + 1], p[4 * x + 2], p[4 * x + 3]};
  });
}

// Skies are gradients with a sun, a moon or stars in them: pixels that repeat the one on their
// left come out as if each were blended alone.
TEST(LayerBlendTest, RepeatedPixelsBlendAsEachPixelAlone) {
  auto withSpots = [](std::shared_ptr<Texture> picture, int seed) {
    auto* pixels = static_cast<std::uint8_t*>(picture->surface()->pixels);
    for (int i = 0; i < 6; ++i) {
      const int at =
          ((seed + i) * 37) % 16 * picture->surface()->pitch + ((seed * 5 + i * 11) % 32) * 4;
      pixels[at] = Uint8(pixels[at] + 90);
      pixels[at + 3] = Uint8(40 + 30 * i);
    }
    return picture;
  };
  auto sky = withSpots(Gradient({88, 183, 240, 255}, {230, 247, 255, 255}), 1);
  auto evening = withSpots(Gradient({91, 75, 154, 255}, {255, 195, 107, 255}), 2);
  auto night = withSpots(Gradient({10, 20, 70, 89}, {6, 12, 48, 153}), 3);
  for (float eveningAlpha : {0.0f, 0.4f, 1.0f}) {
    const BlendLayer layers[] = {{evening.get(), eveningAlpha}, {night.get(), 0.3f}};
    auto whole = BlendLayers(sky.get(), layers);
    auto tint = BlendLayers(nullptr, layers);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(tint, nullptr);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 32; ++x) {
        auto e = PixelOf(*evening, x, y);
        auto n = PixelOf(*night, x, y);
        const BlendLayer alone[] = {{e.get(), eveningAlpha}, {n.get(), 0.3f}};
        auto overSky = BlendLayers(PixelOf(*sky, x, y).get(), alone);
        auto overNothing = BlendLayers(nullptr, alone);
        ASSERT_EQ(LargestDifference(PixelOf(*whole, x, y)->surface(), overSky->surface()), 0)
            << x << "," << y;
        ASSERT_EQ(LargestDifference(PixelOf(*tint, x, y)->surface(), overNothing->surface()), 0)
            << x << "," << y;
      }
    }
  }
}

TEST(LayerBlendTest, PicturesOfAnotherSizeAreRefused) {
  auto sky = Town();
  auto small = Texture::Create(8, 8);
  const BlendLayer layers[] = {{small.get(), 0.5f}};
  EXPECT_EQ(BlendLayers(sky.get(), layers), nullptr);
  EXPECT_EQ(BlendLayers(nullptr, {}), nullptr);
}

}  // namespace
