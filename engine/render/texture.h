#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Pixels in memory (RGBA, rows from the top), independent of any renderer. Each renderer uploads
// its own copy on first use and drops it once the texture is gone. A texture that knows how to
// make its pixels again may let them go while a renderer holds a copy, and makes them again when
// they are next asked for.
class Texture {
 public:
  // Makes the same pixels again from where they first came from; null when it cannot.
  using Remake = std::function<std::shared_ptr<Texture>()>;

  // Takes ownership of `surface` and converts it to RGBA; null when the surface is null or cannot
  // be converted.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // The pixels of a PNG file's bytes; null when they are not a PNG that decodes.
  static std::shared_ptr<Texture> FromPngBytes(std::string_view bytes);
  // A transparent texture of the given size; null when the size is not positive.
  static std::shared_ptr<Texture> Create(int width, int height);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Unique for the run, so that renderer caches never mistake a new texture for an old one.
  std::uint64_t id() const { return id_; }
  // The pixels, made again first when they were let go. Pixels that cannot be made again come
  // back transparent, with a warning; null only when not even that memory is there.
  SDL_Surface* surface() const;

  // Without a remake the pixels are kept for the texture's life. A texture with one is not drawn
  // into any more: what it remakes is what it first held.
  void SetRemake(Remake remake) { remake_ = std::move(remake); }
  // Lets the pixels go when they can be made again: for a renderer that keeps its own copy and
  // reads them no more. The pixels do not change, only where they are held.
  void LetPixelsGo() const;
  bool HoldsPixels() const { return surface_ != nullptr; }

  // A picture not shown for a while rests (Sprites::RestUnshown): its pixels go where they can
  // be made again and renderers drop their copies. Being shown wakes it; drawn again, it is made
  // again from where it first came from.
  void MarkShown(double now) const;
  // When it was last shown, in the runtime's seconds; nullopt until it is first shown or looked at.
  std::optional<double> lastShown() const { return lastShown_; }
  void Rest() const;
  bool resting() const { return resting_; }
  // Makes a resting picture's pixels again ahead of its next showing; its rest starts anew.
  void Wake() const;

 private:
  explicit Texture(SDL_Surface* surface);
  SDL_Surface* MakeAgain() const;

  mutable SDL_Surface* surface_;
  int width_;
  int height_;
  std::uint64_t id_;
  Remake remake_;
  mutable std::optional<double> lastShown_;
  mutable bool resting_ = false;
};

}  // namespace engine
