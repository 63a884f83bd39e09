#include "engine/render/sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/platform/resources.h"
#include "engine/render/art_cache.h"
#include "engine/render/svg_size.h"

namespace engine {
namespace {

// A rasterisation is known by its file and pixel size.
using RasterKey = std::tuple<std::string, int, int>;

struct SpriteStore {
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
  std::map<RasterKey, std::shared_ptr<Texture>> rasterised;
  std::shared_ptr<const ArtCache> artCache;
  float svgQuality = Sprites::kDefaultSvgQuality;
  int readsFromFiles = 0;
};

SpriteStore& Store() {
  static ProcessLocal<SpriteStore> store;
  return *store;
}

std::string BaseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ReadFile(const std::filesystem::path& file, std::vector<char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

struct LoadedImage {
  std::shared_ptr<Texture> texture;
  Vec2 size;
};

// SDL_image leaks a little on files it cannot parse; what does not even look like SVG never
// reaches it.
SDL_Surface* LoadSvgSurface(const std::vector<char>& bytes, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = nullptr;
  if (!IMG_isSVG(source)) {
    SDL_SetError("not SVG");
  } else {
    surface = width > 0 ? IMG_LoadSizedSVG_RW(source, width, height) : IMG_LoadSVG_RW(source);
  }
  SDL_RWclose(source);
  return surface;
}

std::optional<SvgPixelSize> NaturalSvgSize(const std::vector<char>& bytes) {
  if (auto size = ReadSvgSize(std::string_view(bytes.data(), bytes.size()))) return size;
  // Said in a way the reader does not follow: SDL_image knows.
  SDL_Surface* natural = LoadSvgSurface(bytes, 0, 0);
  if (!natural) return std::nullopt;
  SvgPixelSize size{natural->w, natural->h};
  SDL_FreeSurface(natural);
  return size;
}

// From memory, else the disk cache, else rasterised (and then kept in both).
std::shared_ptr<Texture> RasteriseSvg(SpriteStore& store, const std::filesystem::path& file,
                                      const std::vector<char>& bytes, int width, int height) {
  RasterKey key{file.string(), width, height};
  if (auto it = store.rasterised.find(key); it != store.rasterised.end()) return it->second;
  std::string_view source(bytes.data(), bytes.size());
  std::shared_ptr<Texture> texture =
      store.artCache ? store.artCache->Find(source, width, height) : nullptr;
  if (!texture) {
    texture = Texture::FromSurface(LoadSvgSurface(bytes, width, height));
    if (!texture) return nullptr;
    if (store.artCache) store.artCache->Keep(source, width, height, *texture);
  }
  store.rasterised.emplace(std::move(key), texture);
  return texture;
}

// Rasterised at the natural size times the quality, capped at the largest texture side.
LoadedImage LoadSvg(SpriteStore& store, const std::filesystem::path& file) {
  std::vector<char> bytes;
  if (!ReadFile(file, bytes) || bytes.empty()) return {};
  std::optional<SvgPixelSize> natural = NaturalSvgSize(bytes);
  if (!natural) return {};
  int width = natural->width;
  int height = natural->height;
  float scale = std::min(store.svgQuality, static_cast<float>(Sprites::kMaxTextureSide) /
                                               static_cast<float>(std::max(width, height)));
  int scaledWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
  int scaledHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  return {RasteriseSvg(store, file, bytes, scaledWidth, scaledHeight),
          {static_cast<float>(width), static_cast<float>(height)}};
}

LoadedImage LoadBitmap(const std::filesystem::path& file) {
  auto texture = Texture::FromSurface(IMG_Load(file.c_str()));
  if (!texture) return {};
  return {texture, {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
}

}  // namespace

std::shared_ptr<const Sprite> Sprites::Load(std::string_view path) {
  SpriteStore& store = Store();
  if (auto it = store.loaded.find(path); it != store.loaded.end()) return it->second;

  std::optional<std::filesystem::path> file = Resources::Resolve(path, {".svg", ".png"});
  if (!file) {
    Log::Warning("Sprites: no sprite at \"" + LogSafe(path) + "\"");
    return nullptr;
  }
  ++store.readsFromFiles;
  LoadedImage image = file->extension() == ".svg" ? LoadSvg(store, *file) : LoadBitmap(*file);
  if (!image.texture) {
    Log::Warning("Sprites: cannot read " + LogSafe(file->string()) + ": " + SDL_GetError());
    return nullptr;
  }
  auto sprite = std::make_shared<const Sprite>(BaseName(path), image.texture, image.size);
  store.loaded.emplace(std::string(path), sprite);
  return sprite;
}

int Sprites::ReadsFromFiles() {
  return Store().readsFromFiles;
}

void Sprites::SetSvgQuality(float quality) {
  if (quality > 0.0f) Store().svgQuality = quality;
}

void Sprites::UseArtCache(std::shared_ptr<const ArtCache> cache) {
  Store().artCache = std::move(cache);
}

}  // namespace engine
