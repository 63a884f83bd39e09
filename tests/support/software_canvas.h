#pragma once

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace testing_support {

// How far two pictures of one size are apart, over the colour channels.
struct PixelDifference {
  // Share of pixels with some channel more than the threshold apart.
  double shareOver = 0;
  // Mean of the channels' absolute differences, in levels of 255.
  double mean = 0;
  int largest = 0;
};

// An RGBA surface drawn by SDL's software renderer through a draw list renderer, as the headless
// backend draws.
class SoftwareCanvas {
 public:
  SoftwareCanvas(
      int width, int height,
      engine::DrawListRenderer::Copies copies = engine::DrawListRenderer::Copies::ForRenderer,
      engine::DrawListRenderer::Pixels pixels = engine::DrawListRenderer::Pixels::ForRenderer);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  bool Draw(const engine::DrawList& list);
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }
  engine::DrawListRenderer& drawer() const { return *drawer_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<engine::DrawListRenderer> drawer_;
};

PixelDifference Compare(SDL_Surface* a, SDL_Surface* b, int threshold = 16);

}  // namespace testing_support
