#include "support/collection_samples.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <vector>

#include "engine/json/record_mapping.h"

namespace testing_support {

MembershipAppCollection CollectionSamples::Published(std::int32_t revision) {
  const auto app = [](const char* id, const char* name, const char* storeId, char digit,
                      const char* tagline) {
    return MembershipCollectionApp{.id = id,
                                   .name = name,
                                   .storeId = storeId,
                                   .iconSha256 = std::string(64, digit),
                                   .tagline = tagline,
                                   .CurrentAppStandIn = false};
  };
  return {.schemaVersion = 1,
          .revision = revision,
          .apps = {app("wordmeadow", "Word Meadow", "1650000001", '1', "First words"),
                   app("numberharbor", "Number Harbor", "1650000002", '2', "Counting"),
                   app("shapegarden", "Shape Garden", "1650000003", '3', "Shapes and puzzles"),
                   app("colorcanvas", "Color Canvas", "1650000005", '5', "")}};
}

void CollectionSamples::PadTo(MembershipAppCollection& collection, std::size_t count) {
  for (std::size_t n = collection.apps.size(); n < count; ++n) {
    const std::string number = std::to_string(n);
    collection.apps.push_back({.id = "extra-" + number,
                               .name = "Extra " + number,
                               .storeId = std::to_string(1700000000 + n),
                               .iconSha256 = std::string(64, 'e'),
                               .tagline = "Extra app number " + number,
                               .CurrentAppStandIn = false});
  }
}

std::string CollectionSamples::Json(const MembershipAppCollection& collection) {
  return engine::json::WriteRecord(collection).dump();
}

std::string CollectionSamples::PngHeader(std::uint32_t width, std::uint32_t height,
                                         std::size_t totalBytes) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes += static_cast<char>((value >> shift) & 0xFF);
    }
  }
  bytes.resize(std::max(totalBytes, bytes.size()), '\0');
  bytes.resize(totalBytes);
  return bytes;
}

std::string CollectionSamples::Png(int side, std::uint32_t rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(surface, nullptr,
               SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF,
                           rgba & 0xFF));
  std::vector<char> buffer(1 << 20);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  const int saved = IMG_SavePNG_RW(surface, out, 0);
  const Sint64 written = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  if (saved != 0) throw std::runtime_error(IMG_GetError());
  return std::string(buffer.data(), static_cast<std::size_t>(written));
}

}  // namespace testing_support
