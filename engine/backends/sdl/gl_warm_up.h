#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/render/renderer_warm_up.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class DrawListRenderer;

// Draws RendererWarmUp's states on a worker while the program starts, so that the GL driver
// builds its programs alongside the start's other work rather than inside the first frames. The
// worker takes the renderer's GL context, draws, and lets it go; Finish takes it back. Between
// Start and Finish nothing else may use the renderer or the drawer.
class GlWarmUp {
 public:
  // Null for a renderer that does not draw through GL (SDL's software renderer builds no
  // programs) or whose context is not the current one.
  static std::unique_ptr<GlWarmUp> Start(SDL_Window* window, SDL_Renderer* renderer,
                                         DrawListRenderer& drawer);
  // Finishes first.
  ~GlWarmUp();
  GlWarmUp(const GlWarmUp&) = delete;
  GlWarmUp& operator=(const GlWarmUp&) = delete;

  // Waits for the worker and makes the context current on this thread again; a failure is
  // logged (the frames are drawn as before, their programs built as they come).
  void Finish();

 private:
  GlWarmUp(SDL_Window* window, void* context);
  void Draw(DrawListRenderer& drawer);

  SDL_Window* window_;
  void* context_;
  RendererWarmUp states_;
  std::string error_;
  std::thread worker_;
};

}  // namespace engine
