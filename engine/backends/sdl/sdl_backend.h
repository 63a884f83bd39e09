#pragma once

#include <memory>
#include <string>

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
// pixels is the screen's size.
class SdlBackend : public RuntimeSystem, public RenderTarget {
 public:
  // Opens the window and adds the backend, the event system and the render system; null with an
  // error logged when SDL cannot open a window.
  static SdlBackend* Install(Runtime& runtime, const SdlBackendOptions& options = {});
  ~SdlBackend() override;

  void EarlyUpdate() override;
  bool WantsFrame() const override { return true; }
  void Present(const DrawList& list) override;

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
  SdlPointerTranslator pointers_;
  bool minimised_ = false;
  bool drawFailing_ = false;
};

}  // namespace engine
