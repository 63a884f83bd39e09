#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/runtime_system.h"
#include "engine/render/render_target.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class DrawListRenderer;
class Runtime;

struct HeadlessOptions {
  int width = 1600;
  int height = 900;
  // Rasterise every frame (benchmarks); otherwise only when a screenshot is asked for.
  bool renderEveryFrame = false;
  // Skip a frame that would draw what the last one drew, as a window does.
  bool skipUnchangedFrames = false;
};

// No window, no display and no video subsystem: frames are drawn by SDL's software renderer into
// an RGBA surface of the screen's size.
class HeadlessBackend : public RuntimeSystem, public RenderTarget {
 public:
  // Sets the screen size and adds the backend, the event system and the render system.
  static HeadlessBackend& Install(Runtime& runtime, HeadlessOptions options = {});
  ~HeadlessBackend() override;

  // Draws the scene as it is now and writes it as a PNG; false with an error logged on failure.
  bool SaveScreenshot(const std::filesystem::path& file);
  void SetRenderEveryFrame(bool render) { renderEveryFrame_ = render; }
  void SetSkipUnchangedFrames(bool skip) { skipUnchangedFrames_ = skip; }

  bool WantsFrame() const override { return renderEveryFrame_; }
  bool WantsUnchangedFrame() const override { return !skipUnchangedFrames_; }
  void Present(const DrawList& list) override;
  // Frames presented so far, screenshots not counted.
  int framesPresented() const { return framesPresented_; }

 private:
  explicit HeadlessBackend(const HeadlessOptions& options);
  // A surface and renderer of the screen's current size; false when SDL cannot make them.
  bool EnsureSurface();
  bool Draw(const DrawList& list);
  void Release();

  bool renderEveryFrame_;
  bool skipUnchangedFrames_;
  int framesPresented_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<DrawListRenderer> drawer_;
};

}  // namespace engine
