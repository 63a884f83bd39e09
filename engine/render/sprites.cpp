#include "engine/render/sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/platform/resources.h"
#include "engine/platform/posix_file_system.h"
#include "engine/render/art_cache.h"
#include "engine/render/background_raster.h"
#include "engine/render/svg_size.h"

namespace engine {
namespace {

// A rasterisation is known by its file and pixel size.
using RasterKey = std::tuple<std::string, int, int>;

struct AwayPicture {
  std::filesystem::path file;
  Vec2 size;
  int width = 0;
  int height = 0;
};

struct SpriteStore {
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
  std::map<RasterKey, std::shared_ptr<Texture>> rasterised;
  std::shared_ptr<const ArtCache> artCache;
  float svgQuality = Sprites::kDefaultSvgQuality;
  int readsFromFiles = 0;
  // Pictures being made by the background workers, by path, with what their sprite needs.
  std::map<std::string, AwayPicture, std::less<>> away;
  std::set<std::string, std::less<>> keptReady;
  // Last, so that its workers are joined before anything else of the store goes.
  BackgroundRaster background;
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

// Pixels a renderer let go come back from the disk cache, else the rasteriser.
Texture::Remake RemakeSvg(std::filesystem::path file, int width, int height,
                          std::shared_ptr<const ArtCache> cache) {
  return [file = std::move(file), width, height, cache = std::move(cache)] {
    std::vector<char> bytes;
    if (!ReadFile(file, bytes)) return std::shared_ptr<Texture>();
    std::string_view source(bytes.data(), bytes.size());
    std::shared_ptr<Texture> texture = cache ? cache->Find(source, width, height) : nullptr;
    return texture ? texture : Texture::FromSurface(LoadSvgSurface(bytes, width, height));
  };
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
  texture->SetRemake(RemakeSvg(file, width, height, store.artCache));
  store.rasterised.emplace(std::move(key), texture);
  return texture;
}

// The same for the worker: it owns its bytes and cache, and files are reached without the
// process's installed file system, which a reset may replace under it.
BackgroundRaster::Made RasteriseSvgAway(const std::vector<char>& bytes, int width, int height,
                                        const std::shared_ptr<const ArtCache>& cache) {
  PosixFileSystem files;
  BackgroundRaster::Made made;
  std::string_view source(bytes.data(), bytes.size());
  if (cache) made.texture = cache->Find(files, source, width, height, made.problem);
  if (made.texture) return made;
  made.texture = Texture::FromSurface(LoadSvgSurface(bytes, width, height));
  if (!made.texture) {
    made.problem = SDL_GetError();
    return made;
  }
  // Written after the pixels are handed over: the main thread need not wait for the disk.
  std::string entry = cache ? cache->Entry(source, width, height, *made.texture) : std::string();
  if (!entry.empty()) {
    made.afterwards = [path = cache->EntryPath(source, width, height), entry = std::move(entry)] {
      PosixFileSystem entryFiles;
      std::string problem;
      ArtCache::Write(entryFiles, path, entry, problem);
      return problem;
    };
  }
  return made;
}

// What a vector picture is rasterised as: its natural size times the quality, capped at the
// largest texture side.
struct SvgPlan {
  std::vector<char> bytes;
  Vec2 size;
  int width = 0;
  int height = 0;
};

std::optional<SvgPlan> PlanSvg(const SpriteStore& store, const std::filesystem::path& file) {
  SvgPlan plan;
  if (!ReadFile(file, plan.bytes) || plan.bytes.empty()) return std::nullopt;
  std::optional<SvgPixelSize> natural = NaturalSvgSize(plan.bytes);
  if (!natural) return std::nullopt;
  float scale =
      std::min(store.svgQuality, static_cast<float>(Sprites::kMaxTextureSide) /
                                     static_cast<float>(std::max(natural->width, natural->height)));
  plan.width = std::max(1, static_cast<int>(std::lround(natural->width * scale)));
  plan.height = std::max(1, static_cast<int>(std::lround(natural->height * scale)));
  plan.size = {static_cast<float>(natural->width), static_cast<float>(natural->height)};
  return plan;
}

LoadedImage LoadSvg(SpriteStore& store, const std::filesystem::path& file) {
  std::optional<SvgPlan> plan = PlanSvg(store, file);
  if (!plan) return {};
  return {RasteriseSvg(store, file, plan->bytes, plan->width, plan->height), plan->size};
}

LoadedImage LoadBitmap(const std::filesystem::path& file) {
  auto texture = Texture::FromSurface(IMG_Load(file.c_str()));
  if (!texture) return {};
  texture->SetRemake([file] { return Texture::FromSurface(IMG_Load(file.c_str())); });
  return {texture, {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
}

std::shared_ptr<const Sprite> KeepSprite(SpriteStore& store, std::string_view path,
                                         const LoadedImage& image) {
  auto sprite = std::make_shared<const Sprite>(BaseName(path), image.texture, image.size);
  store.loaded.emplace(std::string(path), sprite);
  return sprite;
}

void LogWorkersProblems(SpriteStore& store) {
  for (const std::string& problem : store.background.TakeProblems()) Log::Warning(problem);
}

// Takes in what the worker made for `path`.
std::shared_ptr<const Sprite> KeepMade(SpriteStore& store, std::string_view path,
                                       const AwayPicture& away, BackgroundRaster::Made made) {
  ++store.readsFromFiles;
  if (!made.texture) {
    Log::Warning("Sprites: cannot read " + LogSafe(away.file.string()) + ": " +
                 LogSafe(made.problem));
    return nullptr;
  }
  if (!made.problem.empty()) Log::Warning(made.problem);
  made.texture->SetRemake(RemakeSvg(away.file, away.width, away.height, store.artCache));
  store.rasterised.emplace(RasterKey{away.file.string(), away.width, away.height}, made.texture);
  return KeepSprite(store, path, {made.texture, away.size});
}

// A vector picture to be made on the workers, planned on the main thread.
struct AwayPlan {
  std::string path;
  std::filesystem::path file;
  SvgPlan plan;
  long Pixels() const { return static_cast<long>(plan.width) * plan.height; }
};

// Nothing when `path` is no SVG, cannot be read, or is known already.
std::optional<AwayPlan> PlanAway(const SpriteStore& store, std::string_view path) {
  if (store.loaded.contains(path) || store.away.contains(path)) return std::nullopt;
  std::optional<std::filesystem::path> file = Resources::Resolve(path, {".svg"});
  if (!file) return std::nullopt;
  std::optional<SvgPlan> plan = PlanSvg(store, *file);
  if (!plan || store.rasterised.contains(RasterKey{file->string(), plan->width, plan->height}))
    return std::nullopt;
  return AwayPlan{std::string(path), *file, std::move(*plan)};
}

void SendAway(SpriteStore& store, AwayPlan away) {
  SvgPlan& plan = away.plan;
  store.background.Start(away.path, [bytes = std::move(plan.bytes), width = plan.width,
                                     height = plan.height, cache = store.artCache] {
    return RasteriseSvgAway(bytes, width, height, cache);
  });
  store.away.emplace(std::move(away.path),
                     AwayPicture{std::move(away.file), plan.size, plan.width, plan.height});
}

// A picture no object uses is forgotten (a later Load reads it again); one still used rests.
// The next picture after it.
auto ForgetOrRest(SpriteStore& store, decltype(SpriteStore::loaded)::iterator it, bool& forgot) {
  if (it->second.use_count() == 1) {
    forgot = true;
    return store.loaded.erase(it);
  }
  if (!it->second->texture()->resting()) it->second->texture()->Rest();
  return std::next(it);
}

// A rasterisation goes with the last sprite that drew it.
void ForgetLoneRasterisations(SpriteStore& store) {
  std::erase_if(store.rasterised, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace

void Sprites::StartAhead(const std::vector<std::string>& paths) {
  SpriteStore& store = Store();
  std::vector<AwayPlan> plans;
  for (const std::string& path : paths) {
    // Named twice: planned once.
    if (std::any_of(plans.begin(), plans.end(), [&](const AwayPlan& p) { return p.path == path; }))
      continue;
    if (std::optional<AwayPlan> plan = PlanAway(store, path)) plans.push_back(std::move(*plan));
  }
  // Largest first, so that the longest jobs do not come last and keep one worker busy alone.
  std::stable_sort(plans.begin(), plans.end(),
                   [](const AwayPlan& a, const AwayPlan& b) { return a.Pixels() > b.Pixels(); });
  for (AwayPlan& plan : plans) SendAway(store, std::move(plan));
}

void Sprites::WaitForBackgroundWork() {
  SpriteStore& store = Store();
  store.background.WaitIdle();
  LogWorkersProblems(store);
}

bool Sprites::LoadAhead(std::string_view path) {
  SpriteStore& store = Store();
  if (auto it = store.loaded.find(path); it != store.loaded.end()) {
    // Let go of as its scene was left, and wanted again: made again now, not where it is drawn.
    if (const Texture& texture = *it->second->texture(); texture.resting()) {
      texture.Wake();
      ++store.readsFromFiles;
    }
    return true;
  }
  if (auto away = store.away.find(path); away != store.away.end()) {
    LogWorkersProblems(store);
    std::optional<BackgroundRaster::Made> made = store.background.TakeIfMade(path);
    if (!made) return false;
    AwayPicture picture = std::move(away->second);
    store.away.erase(away);
    KeepMade(store, path, picture, std::move(*made));
    return true;
  }
  if (std::optional<AwayPlan> plan = PlanAway(store, path)) {
    SendAway(store, std::move(*plan));
    return false;
  }
  Load(path);
  return true;
}

std::shared_ptr<const Sprite> Sprites::InMemory(std::string_view path) {
  SpriteStore& store = Store();
  auto it = store.loaded.find(path);
  return it != store.loaded.end() ? it->second : nullptr;
}

std::shared_ptr<const Sprite> Sprites::Load(std::string_view path) {
  SpriteStore& store = Store();
  if (auto it = store.loaded.find(path); it != store.loaded.end()) return it->second;
  if (auto away = store.away.find(path); away != store.away.end()) {
    std::optional<BackgroundRaster::Made> made = store.background.TakeWaiting(path);
    LogWorkersProblems(store);
    AwayPicture picture = std::move(away->second);
    store.away.erase(away);
    if (made) return KeepMade(store, path, picture, std::move(*made));
  }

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
  return KeepSprite(store, path, image);
}

void Sprites::Release(std::string_view folder) {
  SpriteStore& store = Store();
  auto it = store.loaded.lower_bound(folder);
  while (it != store.loaded.end() && it->first.starts_with(folder)) {
    const std::shared_ptr<const Texture>& texture = it->second->texture();
    std::erase_if(store.rasterised, [&](const auto& entry) { return entry.second == texture; });
    it = store.loaded.erase(it);
  }
}

void Sprites::RestUnshown(double now) {
  SpriteStore& store = Store();
  bool forgot = false;
  for (auto it = store.loaded.begin(); it != store.loaded.end();) {
    if (store.keptReady.contains(it->first)) {
      ++it;
      continue;
    }
    const Texture& texture = *it->second->texture();
    // First seen by this look: the time it was made from.
    if (!texture.lastShown()) texture.MarkShown(now);
    if (now - *texture.lastShown() < kRestAfterSeconds) {
      ++it;
    } else {
      it = ForgetOrRest(store, it, forgot);
    }
  }
  if (forgot) ForgetLoneRasterisations(store);
}

void Sprites::LetGo(const std::vector<std::string>& paths) {
  SpriteStore& store = Store();
  bool forgot = false;
  for (const std::string& path : paths) {
    auto it = store.loaded.find(path);
    if (it != store.loaded.end() && !store.keptReady.contains(path))
      ForgetOrRest(store, it, forgot);
  }
  if (forgot) ForgetLoneRasterisations(store);
}

void Sprites::KeepReady(const std::vector<std::string>& paths) {
  Store().keptReady.insert(paths.begin(), paths.end());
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
