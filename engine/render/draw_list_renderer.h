#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/scaled_copies.h"
#include "engine/render/still_layers.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Runs a draw list on one SDL renderer, window or software surface alike, keeping that renderer's
// copies of the textures it has drawn until the textures are gone or rest. On a software renderer
// every rectangle, turned or not, is copied from a texture of the size it is drawn at.
// A renderer with memory of its own for textures (a GPU) lets the textures' pixels go once it has
// its copy, where they can be made again; software keeps them, as its copies are made from them.
// Such a renderer also uploads textures asked for ahead, a few after each frame.
class DrawListRenderer {
 public:
  // After each frame a renderer with memory of its own uploads at most this many asked textures
  // (TextureUploads), and starts no other once uploading has taken kUploadTime.
  static constexpr int kMostUploadsPerFrame = 4;
  static constexpr std::chrono::milliseconds kUploadTime{4};

  enum class Copies {
    // Of the drawn size on a software renderer, stretched by the renderer on a GPU.
    ForRenderer,
    // Always stretched by the renderer, turned rectangles drawn as geometry, as a GPU draws them.
    Stretched,
  };
  enum class Pixels {
    // Let go once uploaded unless the renderer draws in software.
    ForRenderer,
    // Let go once uploaded whatever the renderer, as a GPU would.
    LetGoOnUpload,
  };

  explicit DrawListRenderer(SDL_Renderer* renderer, Copies copies = Copies::ForRenderer,
                            Pixels pixels = Pixels::ForRenderer);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // The pixels a software renderer draws into (RGBA32), which blended copies are then blended
  // straight into; null (or another format) leaves all blending to SDL.
  void DrawInto(SDL_Surface* screen);

  // Clears with the list's background and draws its quads; false with `error` set when SDL
  // refused a step (the rest of the frame is still drawn).
  bool Render(const DrawList& list, std::string* error = nullptr);
  // Draws the list's quads over what the renderer holds at once (SDL's queue is flushed), neither
  // clearing nor uploading ahead: for draws that leave no trace (RendererWarmUp). False with
  // `error` set as for Render.
  bool DrawOver(const DrawList& list, std::string* error = nullptr);

 private:
  struct Cached {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture;
  };
  struct Batch;

  SDL_Texture* TextureFor(const std::shared_ptr<const Texture>& texture);
  bool Flush(Batch& batch);
  bool DrawQuads(const std::vector<DrawQuad>& quads, std::size_t start, std::size_t keepAfter,
                 int width, int height);
  bool CopyRectangle(const DrawQuad& quad, int outputWidth, int outputHeight);
  bool CopyScaled(const ScaledCopies::Copy& copy, Color tint, const SDL_FRect& target,
                  double degrees, int flip, const SDL_Rect& bounds);
  bool BlendOntoScreen(const ScaledCopies::Copy& copy, ScaledCopies::Area from, const SDL_Rect& to,
                       std::uint8_t alpha);
  void DropUnused();
  void UploadAhead();

  SDL_Renderer* renderer_;
  // Only for a software renderer; a GPU stretches for free.
  std::unique_ptr<ScaledCopies> scaled_;
  std::unique_ptr<StillLayers> still_;
  SDL_Surface* screen_ = nullptr;
  bool letPixelsGo_ = false;
  std::unordered_map<std::uint64_t, Cached> cache_;
};

}  // namespace engine
