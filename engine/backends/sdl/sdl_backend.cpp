#include "engine/backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/core/text_input_queue.h"
#include "engine/input/key_input.h"
#include "engine/platform/clipboard.h"
#include "engine/backends/sdl/sdl_key_translator.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

FramePacer::Clock::duration DisplayRefresh(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) != 0) return FramePacer::RefreshInterval(0);
  return FramePacer::RefreshInterval(mode.refresh_rate);
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer) return renderer;
  Log::Warning(std::string("SDL: no accelerated renderer (") + SDL_GetError() +
               "), drawing in software");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlBackend* SdlBackend::Install(Runtime& runtime, const SdlBackendOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? MakeRenderer(window) : nullptr;
  if (!renderer) {
    Log::Error(std::string("SDL: cannot open the window: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  auto* backend =
      runtime.AddSystem(std::unique_ptr<SdlBackend>(new SdlBackend(runtime, window, renderer)));
  Clipboard::SetSource([] {
    char* text = SDL_GetClipboardText();
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
  });
  runtime.AddSystem(std::make_unique<EventSystem>());
  runtime.AddSystem(std::make_unique<RenderSystem>(*backend));
  return backend;
}

SdlBackend::SdlBackend(Runtime& runtime, SDL_Window* window, SDL_Renderer* renderer)
    : runtime_(runtime),
      window_(window),
      renderer_(renderer),
      drawer_(std::make_unique<DrawListRenderer>(renderer)),
      pacer_(DisplayRefresh(window)) {
  SyncScreenSize();
  warmUp_ = GlWarmUp::Start(window_, renderer_, *drawer_);
}

SdlBackend::~SdlBackend() {
  Clipboard::SetSource(nullptr);
  warmUp_.reset();
  drawer_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SdlWindowMetrics SdlBackend::Metrics() const {
  SdlWindowMetrics metrics;
  SDL_GetWindowSize(window_, &metrics.windowWidth, &metrics.windowHeight);
  SDL_GetRendererOutputSize(renderer_, &metrics.pixelWidth, &metrics.pixelHeight);
  return metrics;
}

void SdlBackend::SyncScreenSize() {
  SdlWindowMetrics metrics = Metrics();
  if (metrics.pixelWidth > 0 && metrics.pixelHeight > 0)
    Screen::SetSize(metrics.pixelWidth, metrics.pixelHeight);
}

// Text arrives only between SDL_StartTextInput and SDL_StopTextInput, which also show the
// system's composition window for CJK input.
void SdlBackend::FollowTextInput() {
  const bool wanted = TextInputQueue::Wanted();
  if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlBackend::QueueTypedText(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    TextInputQueue::Push({TextInputEvent::Kind::Text, event.text.text});
  } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) {
    TextInputQueue::Push({TextInputEvent::Kind::Backspace, {}});
  } else if (event.type == SDL_KEYDOWN &&
             (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
    TextInputQueue::Push({TextInputEvent::Kind::Submit, {}});
  } else if (SdlKeyTranslator::IsPaste(event)) {
    TextInputQueue::Push({TextInputEvent::Kind::Paste, {}});
  }
}

void SdlBackend::EarlyUpdate() {
  // Before the frame starts: waiting for the warm-up is part of the start, not of a frame.
  warmUp_.reset();
  frameStart_ = FramePacer::Clock::now();
  pacer_.FrameStarted(frameStart_);
  presentedThisFrame_ = false;
  FollowTextInput();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      runtime_.RequestQuit();
    } else if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
    } else if (event.type == SDL_RENDER_DEVICE_RESET) {
      // The device lost every texture: a new drawer uploads them again, from pixels made anew
      // where they had been let go.
      drawer_ = std::make_unique<DrawListRenderer>(renderer_);
      pixelsLost_ = true;
    } else if (event.type == SDL_RENDER_TARGETS_RESET) {
      pixelsLost_ = true;
    } else if (auto pointer = pointers_.Translate(event, Metrics())) {
      InputQueue::Push(*pointer);
    } else {
      // Typed text and editing keys reach both kinds of text field: the scenes' and the toolkit
      // panels'. Each queue drops what no field of its kind listens for.
      QueueTypedText(event);
      if (auto key = SdlKeyTranslator::Translate(event)) KeyInputQueue::Push(std::move(*key));
    }
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimised_) {
        minimised_ = true;
        runtime_.SendApplicationPause(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      pixelsLost_ = true;
      if (minimised_) {
        minimised_ = false;
        runtime_.SendApplicationPause(false);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      runtime_.SendApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      runtime_.SendApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SyncScreenSize();
      pixelsLost_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      pixelsLost_ = true;
      break;
    default:
      break;
  }
}

void SdlBackend::Present(const DrawList& list) {
  if (minimised_) return;
  std::string error;
  bool drawn = drawer_->Render(list, &error);
  // Said once when drawing starts failing, not sixty times a second.
  if (!drawn && !drawFailing_) Log::Error("SDL: drawing the frame failed: " + error);
  drawFailing_ = !drawn;
  SDL_RenderPresent(renderer_);
  if (frameLog_) {
    frameLog_->Presented(std::chrono::system_clock::now(), FramePacer::Clock::now() - frameStart_,
                         runtime_.activeScene().name());
  }
  // A frame that failed is tried again, even if nothing changes.
  pixelsLost_ = !drawn;
  presentedThisFrame_ = true;
}

void SdlBackend::WaitForNextFrame() {
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
      pacer_.WaitBeforeNextFrame(FramePacer::Clock::now()));
  if (wait.count() <= 0) return;
  if (presentedThisFrame_) {
    SDL_Delay(static_cast<Uint32>(wait.count()));
  } else {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count()));
  }
}

}  // namespace engine
