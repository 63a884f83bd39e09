#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/posix_file_system.h"
#include "engine/render/art_cache.h"
#include "engine/render/texture.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kSource = "<svg width=\"2333\" height=\"1313\"/>";

// A cached picture the size of the lobby's background read back, as the splash's workers do.
void BM_ArtCacheFindLargePicture(benchmark::State& state) {
  testing_support::TempFolder folder;
  engine::ArtCache cache(folder.path(), "bench");
  const int width = 2333;
  const int height = 1313;
  auto picture = engine::Texture::Create(width, height);
  SDL_Surface* surface = picture->surface();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int i = 0; i < width * 4; ++i) row[i] = static_cast<Uint8>(y * 31 + i * 7);
  }
  engine::PosixFileSystem files;
  std::string problem;
  cache.Keep(files, kSource, width, height, *picture, problem);
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  for (auto _ : state) {
    auto found = cache.Find(files, kSource, width, height, problem);
    if (!found) state.SkipWithError("the kept picture was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ArtCacheFindLargePicture)->Unit(benchmark::kMillisecond);

}  // namespace
