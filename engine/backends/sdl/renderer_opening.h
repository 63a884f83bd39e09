#pragma once

#include <memory>
#include <string>
#include <thread>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class DrawListRenderer;

// Makes a window's renderer on a worker, so that the program's start-up runs while the driver
// loads and sets up (on a software GL driver ~100 ms of the start). A GL renderer is then warmed
// up there (RendererWarmUp), so that the driver builds its programs before the first frame
// rather than inside the first frames, and its context is let go for the thread that draws.
// Between the start and Finish nothing else may use the window's renderer or GL.
class RendererOpening {
 public:
  explicit RendererOpening(SDL_Window* window);
  // Finishes first; a renderer never handed over is destroyed.
  ~RendererOpening();
  RendererOpening(const RendererOpening&) = delete;
  RendererOpening& operator=(const RendererOpening&) = delete;

  struct Opened {
    // Null when SDL could make no renderer, with `error` saying why.
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
    std::string error;
  };
  // Waits for the worker and makes a GL renderer's context current on this thread; a failed
  // warm-up is logged (the frames are drawn as before, their programs built as they come).
  // Once only; what it hands over is the caller's.
  Opened Finish();

 private:
  void Open();
  void WarmUpGl();

  SDL_Window* window_;
  Opened opened_;
  // A GL renderer's, let go by the worker.
  void* glContext_ = nullptr;
  std::string warmUpError_;
  std::thread worker_;
};

}  // namespace engine
