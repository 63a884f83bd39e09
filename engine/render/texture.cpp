#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

SDL_Surface* Transparent(int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  return surface;
}

}  // namespace

Texture::Texture(SDL_Surface* surface)
    : surface_(surface), width_(surface->w), height_(surface->h), id_(NextTextureId()) {}

Texture::~Texture() {
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) return nullptr;
    surface = converted;
  }
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::FromPngBytes(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return nullptr;
  // Only what starts as a PNG reaches the decoder: SDL_image leaks a little on what it cannot parse.
  SDL_Surface* surface = IMG_isPNG(source) ? IMG_LoadPNG_RW(source) : nullptr;
  SDL_RWclose(source);
  return FromSurface(surface);
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface = Transparent(width, height);
  if (!surface) return nullptr;
  return std::shared_ptr<Texture>(new Texture(surface));
}

SDL_Surface* Texture::surface() const {
  if (!surface_) surface_ = MakeAgain();
  return surface_;
}

void Texture::LetPixelsGo() const {
  if (!remake_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

void Texture::MarkShown(double now) const {
  lastShown_ = now;
  resting_ = false;
}

void Texture::Rest() const {
  LetPixelsGo();
  resting_ = true;
}

void Texture::Wake() const {
  surface();
  resting_ = false;
  lastShown_.reset();
}

SDL_Surface* Texture::MakeAgain() const {
  std::shared_ptr<Texture> again = remake_ ? remake_() : nullptr;
  if (again && again->surface_ && again->width_ == width_ && again->height_ == height_)
    return std::exchange(again->surface_, nullptr);
  // Its file went or changed under us: nothing rather than pixels of another picture.
  Log::Warning("Texture: cannot make its " + std::to_string(width_) + "x" +
               std::to_string(height_) + " pixels again, drawn transparent");
  return Transparent(width_, height_);
}

}  // namespace engine
