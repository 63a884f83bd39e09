#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Textures stretched once to the size they are drawn at, for SDL's software renderer: there a
// stretched copy is scaled into a scratch surface every frame (and, partly off-screen, the whole
// destination is), while a copy of the texture's own size is a plain blit. The stretch is the
// one SDL does itself, so the pixels drawn are the same.
class ScaledCopies {
 public:
  // Part of the texture, in its pixels.
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  // A stretched copy and what of it shows: the box around its pixels that are not fully
  // transparent (the rest need not be blended, nor turned), in each row the longest run of
  // opaque pixels (which need not be blended either) and the span that shows, and whether its
  // rows are of one colour.
  struct Copy {
    SDL_Texture* texture = nullptr;
    Area content;
    std::vector<std::pair<int, int>> opaqueRuns;
    // In each row, from its first pixel that is not fully transparent to past its last.
    std::vector<std::pair<int, int>> shownSpans;
    // Every row is one colour (a vertical gradient, a flat layer).
    bool oneColourRows = false;

    // Whether every pixel of `area` (inside the copy) is opaque.
    bool IsOpaque(Area area) const;
  };

  explicit ScaledCopies(SDL_Renderer* renderer);
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // `area` of the texture stretched to width x height, made on first use; null when SDL cannot
  // make it.
  const Copy* Get(const std::shared_ptr<const Texture>& texture, Area area, int width, int height);
  // Drops the copies not asked for since the last call, so that a size drawn once (a frame of a
  // tween) is not kept.
  void EndFrame();
  std::size_t size() const { return copies_.size(); }

 private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
  struct Kept {
    Copy copy;
    bool used;
  };

  std::optional<Copy> Make(const Texture& texture, Area area, int width, int height);

  SDL_Renderer* renderer_;
  std::map<Key, Kept> copies_;
};

}  // namespace engine
