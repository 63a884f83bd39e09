#include "engine/backends/headless/headless_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/frame_builder.h"
#include "engine/render/render_system.h"

namespace engine {

HeadlessBackend& HeadlessBackend::Install(Runtime& runtime, HeadlessOptions options) {
  Screen::SetSize(options.width, options.height);
  auto* backend = runtime.AddSystem(
      std::unique_ptr<HeadlessBackend>(new HeadlessBackend(options)));
  runtime.AddSystem(std::make_unique<EventSystem>());
  runtime.AddSystem(std::make_unique<RenderSystem>(*backend));
  return *backend;
}

HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : renderEveryFrame_(options.renderEveryFrame),
      skipUnchangedFrames_(options.skipUnchangedFrames) {}

HeadlessBackend::~HeadlessBackend() {
  Release();
}

void HeadlessBackend::Release() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool HeadlessBackend::EnsureSurface() {
  int width = Screen::width();
  int height = Screen::height();
  if (width <= 0 || height <= 0) return false;
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  Release();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("Headless: cannot make an offscreen surface: ") + SDL_GetError());
    Release();
    return false;
  }
  drawer_ = std::make_unique<DrawListRenderer>(renderer_);
  drawer_->DrawInto(surface_);
  return true;
}

bool HeadlessBackend::Draw(const DrawList& list) {
  if (!EnsureSurface()) return false;
  std::string error;
  if (!drawer_->Render(list, &error)) {
    Log::Error("Headless: drawing the frame failed: " + error);
    return false;
  }
  SDL_RenderFlush(renderer_);
  return true;
}

void HeadlessBackend::Present(const DrawList& list) {
  Draw(list);
  ++framesPresented_;
}

bool HeadlessBackend::SaveScreenshot(const std::filesystem::path& file) {
  if (Screen::width() <= 0 || Screen::height() <= 0) {
    Log::Error("Headless: no screenshot of an empty screen (" + std::to_string(Screen::width()) +
               " x " + std::to_string(Screen::height()) + ")");
    return false;
  }
  DrawList list;
  FrameBuilder::Build(list);
  if (!Draw(list)) return false;
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    Log::Error("Headless: cannot write the screenshot " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
