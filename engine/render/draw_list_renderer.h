#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Runs a draw list on one SDL renderer, window or software surface alike, keeping that renderer's
// copies of the textures it has drawn until the textures are gone.
class DrawListRenderer {
 public:
  explicit DrawListRenderer(SDL_Renderer* renderer);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Clears with the list's background and draws its quads; false with `error` set when SDL
  // refused a step (the rest of the frame is still drawn).
  bool Render(const DrawList& list, std::string* error = nullptr);

 private:
  struct Cached {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture;
  };
  struct Batch;

  SDL_Texture* TextureFor(const std::shared_ptr<const Texture>& texture);
  bool Flush(Batch& batch);
  bool CopyRectangle(const DrawQuad& quad, SDL_Texture* texture, int outputHeight);
  void DropUnused();

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Cached> cache_;
};

}  // namespace engine
