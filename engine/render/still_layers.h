#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The bottom of the frame that stays as it was (sky, hills, a still clock face), kept as the
// pixels it made, for SDL's software renderer: the next frame that starts with the same quads
// copies those pixels back in one go instead of blending every layer again. The pixels are the
// renderer's own, so the frame comes out the same. Two depths are kept, so that something moving
// low in the frame (a turning sky) and something moving on top (a hand) each redraw only what
// lies above them.
class StillLayers {
 public:
  static constexpr std::size_t kDepthsKept = 2;

  explicit StillLayers(SDL_Renderer* renderer);
  ~StillLayers();
  StillLayers(const StillLayers&) = delete;
  StillLayers& operator=(const StillLayers&) = delete;

  // Puts back the deepest kept pixels this frame starts with, and says how many quads they
  // show (0: the frame is cleared and drawn whole). Also decides, by what the list shares with
  // the last one, after which quad this frame's pixels are worth keeping.
  std::size_t Restore(const DrawList& list, int width, int height);
  // Keep the pixels once this many quads are drawn; 0 for none.
  std::size_t keepAfter() const { return keepAfter_; }
  // Reads what the renderer shows now as the pixels of the first `count` quads.
  void Keep(std::size_t count, int width, int height);
  // The list the next frame is compared with, and the size it was drawn at.
  void Remember(const DrawList& list, int width, int height);

 private:
  struct Kept {
    std::size_t count;
    SDL_Texture* pixels;
  };

  void Drop(std::size_t at);

  SDL_Renderer* renderer_;
  std::vector<DrawQuad> last_;
  Color lastBackground_ = Color::Black();
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  // Deepest last.
  std::vector<Kept> kept_;
  std::size_t keepAfter_ = 0;
};

}  // namespace engine
