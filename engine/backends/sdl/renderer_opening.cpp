#include "engine/backends/sdl/renderer_opening.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/renderer_warm_up.h"

namespace engine {
namespace {

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer) return renderer;
  Log::Warning(std::string("SDL: no accelerated renderer (") + SDL_GetError() +
               "), drawing in software");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// SDL's software renderer builds no programs.
bool DrawsThroughGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
         std::strncmp(info.name, "opengl", 6) == 0;
}

}  // namespace

RendererOpening::RendererOpening(SDL_Window* window)
    : window_(window), worker_([this] { Open(); }) {}

RendererOpening::~RendererOpening() {
  if (!worker_.joinable()) return;
  Opened unclaimed = Finish();
  unclaimed.drawer.reset();
  if (unclaimed.renderer) SDL_DestroyRenderer(unclaimed.renderer);
}

void RendererOpening::Open() {
  opened_.renderer = MakeRenderer(window_);
  if (!opened_.renderer) {
    opened_.error = SDL_GetError();
    return;
  }
  opened_.drawer = std::make_unique<DrawListRenderer>(opened_.renderer);
  if (DrawsThroughGl(opened_.renderer)) WarmUpGl();
}

void RendererOpening::WarmUpGl() {
  glContext_ = SDL_GL_GetCurrentContext();
  if (!glContext_) return;
  std::string refused;
  if (!RendererWarmUp().DrawOnce(*opened_.drawer, &refused)) {
    warmUpError_ = "a warm-up draw failed: " + refused;
  }
  // A GL context is current on one thread at a time.
  SDL_GL_MakeCurrent(window_, nullptr);
}

RendererOpening::Opened RendererOpening::Finish() {
  worker_.join();
  if (glContext_ && SDL_GL_MakeCurrent(window_, glContext_) != 0) {
    Log::Error(std::string("SDL: cannot take the GL context back: ") + SDL_GetError());
  }
  if (!warmUpError_.empty()) Log::Warning("SDL: renderer warm-up: " + warmUpError_);
  return std::move(opened_);
}

}  // namespace engine
