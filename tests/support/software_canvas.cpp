#include "support/software_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

SoftwareCanvas::SoftwareCanvas(int width, int height, engine::DrawListRenderer::Copies copies,
                               engine::DrawListRenderer::Pixels pixels)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
      renderer_(SDL_CreateSoftwareRenderer(surface_)),
      drawer_(std::make_unique<engine::DrawListRenderer>(renderer_, copies, pixels)) {
  drawer_->DrawInto(surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
  drawer_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

bool SoftwareCanvas::Draw(const engine::DrawList& list) {
  bool ok = drawer_->Render(list);
  SDL_RenderFlush(renderer_);
  return ok;
}

PixelDifference Compare(SDL_Surface* a, SDL_Surface* b, int threshold) {
  PixelDifference difference;
  if (a->w != b->w || a->h != b->h) return {1.0, 255.0, 255};
  long over = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int largest = 0;
      for (int channel = 0; channel < 3; ++channel) {
        int apart = std::abs(rowA[4 * x + channel] - rowB[4 * x + channel]);
        sum += apart;
        largest = std::max(largest, apart);
      }
      difference.largest = std::max(difference.largest, largest);
      if (largest > threshold) ++over;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  difference.shareOver = over / pixels;
  difference.mean = sum / (3.0 * pixels);
  return difference;
}

}  // namespace testing_support
