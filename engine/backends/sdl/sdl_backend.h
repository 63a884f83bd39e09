#pragma once

#include <memory>
#include <string>

#include "engine/backends/sdl/frame_log.h"
#include "engine/backends/sdl/frame_pacer.h"
#include "engine/backends/sdl/gl_warm_up.h"
#include "engine/backends/sdl/sdl_pointer_translator.h"
#include "engine/core/runtime_system.h"
#include "engine/render/render_target.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class DrawListRenderer;
class Runtime;

struct SdlBackendOptions {
  int width = 1600;
  int height = 900;
  std::string title = "Horlune";
};

// A resizable window with an accelerated, vsynced renderer. Each frame it reads SDL's events:
// pointers go to the input queue, closing the window asks the runtime to quit, minimising and
// restoring pause and resume the game, focus changes are passed on, and the window's size in
// pixels is the screen's size. A frame that would show what the window shows already is not drawn,
// and frames are paced to the display's refresh. With $HORLUNE_FRAME_LOG set, every present is
// written to that file (see FrameLog). A GL renderer is warmed up on a worker from the window's
// opening to the first frame (GlWarmUp).
class SdlBackend : public RuntimeSystem, public RenderTarget {
 public:
  // Opens the window and adds the backend, the event system and the render system; null with an
  // error logged when SDL cannot open a window.
  static SdlBackend* Install(Runtime& runtime, const SdlBackendOptions& options = {});
  ~SdlBackend() override;

  void EarlyUpdate() override;
  bool WantsFrame() const override { return true; }
  bool WantsUnchangedFrame() const override { return pixelsLost_; }
  void Present(const DrawList& list) override;

  // Sleeps until the next frame is due. After a drawn frame nothing shortens the wait, so drawing
  // keeps to the display's pace; after a skipped one an event (a click, a key) ends it early.
  void WaitForNextFrame();

 private:
  SdlBackend(Runtime& runtime, SDL_Window* window, SDL_Renderer* renderer);
  void FollowTextInput();
  void QueueTypedText(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  SdlWindowMetrics Metrics() const;
  void SyncScreenSize();

  Runtime& runtime_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<DrawListRenderer> drawer_;
  // From the window's opening to the first frame.
  std::unique_ptr<GlWarmUp> warmUp_;
  SdlPointerTranslator pointers_;
  FramePacer pacer_;
  std::unique_ptr<FrameLog> frameLog_ = FrameLog::FromEnvironment();
  FramePacer::Clock::time_point frameStart_;
  bool minimised_ = false;
  bool drawFailing_ = false;
  // Shown again, exposed or resized: the window needs its frame even if nothing in it changed.
  bool pixelsLost_ = true;
  bool presentedThisFrame_ = false;
};

}  // namespace engine
