#include "engine/backends/sdl/gl_warm_up.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/draw_list_renderer.h"

namespace engine {

std::unique_ptr<GlWarmUp> GlWarmUp::Start(SDL_Window* window, SDL_Renderer* renderer,
                                          DrawListRenderer& drawer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (!context || SDL_GL_GetCurrentWindow() != window) return nullptr;
  // A GL context is current on one thread at a time.
  if (SDL_GL_MakeCurrent(window, nullptr) != 0) return nullptr;
  std::unique_ptr<GlWarmUp> warmUp(new GlWarmUp(window, context));
  warmUp->worker_ = std::thread([raw = warmUp.get(), &drawer] { raw->Draw(drawer); });
  return warmUp;
}

GlWarmUp::GlWarmUp(SDL_Window* window, void* context) : window_(window), context_(context) {}

GlWarmUp::~GlWarmUp() {
  Finish();
}

void GlWarmUp::Draw(DrawListRenderer& drawer) {
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    error_ = std::string("cannot take the GL context: ") + SDL_GetError();
    return;
  }
  std::string refused;
  if (!states_.DrawOnce(drawer, &refused)) error_ = "a warm-up draw failed: " + refused;
  SDL_GL_MakeCurrent(window_, nullptr);
}

void GlWarmUp::Finish() {
  if (!worker_.joinable()) return;
  worker_.join();
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    Log::Error(std::string("SDL: cannot take the GL context back: ") + SDL_GetError());
  }
  if (!error_.empty()) Log::Warning("SDL: renderer warm-up: " + error_);
}

}  // namespace engine
