/*
 * Draws the warm-up's quads on a software canvas set up like a GPU and compares raw pixel bytes.
 * One test wants a change on the screen from each quad drawn alone over the plain background; the
 * other wants the frame after a whole warm-up to equal that of a canvas that was never warmed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/renderer_warm_up.h"
#include "support/software_canvas.h"

using engine::DrawListRenderer;
using testing_support::SoftwareCanvas;

namespace {

constexpr int kScreen = 32;
constexpr engine::Color kBackground{0.1f, 0.3f, 0.5f, 1.0f};

// The drawer as it runs on a GPU: every quad stretched by the renderer, turned ones as geometry.
SoftwareCanvas GpuLike() {
  return SoftwareCanvas(kScreen, kScreen, DrawListRenderer::Copies::Stretched,
                        DrawListRenderer::Pixels::LetGoOnUpload);
}

// Copies row by row because pitch may exceed width times four, and padding bytes must not enter
// the comparison. The surface has to use four bytes per pixel.
std::vector<Uint8> Pixels(SDL_Surface* surface) {
  std::vector<Uint8> bytes;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    bytes.insert(bytes.end(), row, row + surface->w * 4);
  }
  return bytes;
}

engine::DrawList Blank() {
  engine::DrawList frame;
  frame.Clear(kBackground);
  return frame;
}

}  // namespace

TEST(RendererWarmUpTest, EveryStateDrawsOnTheScreen) {
  engine::RendererWarmUp warmUp;
  SoftwareCanvas canvas = GpuLike();
  ASSERT_TRUE(canvas.Draw(Blank()));
  const std::vector<Uint8> empty = Pixels(canvas.surface());

  const std::vector<engine::DrawQuad>& states = warmUp.states().quads();
  ASSERT_FALSE(states.empty());
  // Quads go one to a frame, so a quad that changes nothing can't hide behind another that does.
  for (std::size_t i = 0; i < states.size(); ++i) {
    engine::DrawList shown = Blank();
    shown.Add(states[i]);
    ASSERT_TRUE(canvas.Draw(shown)) << "state " << i;
    EXPECT_NE(Pixels(canvas.surface()), empty) << "state " << i << " is drawn where nothing shows";
  }
}

TEST(RendererWarmUpTest, NothingOfItShowsInTheNextFrame) {
  SoftwareCanvas alone = GpuLike();
  ASSERT_TRUE(alone.Draw(Blank()));

  engine::RendererWarmUp warmUp;
  SoftwareCanvas warmed = GpuLike();
  std::string error;
  ASSERT_TRUE(warmUp.DrawOnce(warmed.drawer(), &error)) << error;
  ASSERT_TRUE(warmed.Draw(Blank()));
  EXPECT_EQ(Pixels(warmed.surface()), Pixels(alone.surface()));
}
