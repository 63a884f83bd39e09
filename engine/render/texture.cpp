#include "engine/render/texture.h"

#include <SDL.h>

#include <atomic>

namespace engine {
namespace {

std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

Texture::Texture(SDL_Surface* surface) : surface_(surface), id_(NextTextureId()) {}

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

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  return FromSurface(surface);
}

int Texture::width() const {
  return surface_->w;
}
int Texture::height() const {
  return surface_->h;
}

}  // namespace engine
