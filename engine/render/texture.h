#pragma once

#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace engine {

// Pixels in memory (RGBA, rows from the top), independent of any renderer. Each renderer uploads
// its own copy on first use and drops it once the texture is gone.
class Texture {
 public:
  // Takes ownership of `surface` and converts it to RGBA; null when the surface is null or cannot
  // be converted.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // A transparent texture of the given size; null when the size is not positive.
  static std::shared_ptr<Texture> Create(int width, int height);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const;
  int height() const;
  // Unique for the run, so that renderer caches never mistake a new texture for an old one.
  std::uint64_t id() const { return id_; }
  SDL_Surface* surface() const { return surface_; }

 private:
  explicit Texture(SDL_Surface* surface);

  SDL_Surface* surface_;
  std::uint64_t id_;
};

}  // namespace engine
