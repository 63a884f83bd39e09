#include "engine/render/art_cache.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_system.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "horlune-art 2\n";
// Larger than any texture the game makes; bounds what is read before it is checked.
constexpr int kLargestSide = 8192;
constexpr std::size_t kChecksumBytes = sizeof(std::uint64_t);
// The pixels' own size follows the header: a rasteriser may round the asked size by a pixel.
constexpr std::size_t kPixelSizeBytes = 2 * sizeof(std::uint64_t);
constexpr int kLargestRounding = 2;

// A quick 64-bit hash; the cache only needs to tell contents apart, not resist an attacker.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0x100000001b3ull;
  }
  return hash;
}

void AppendNumber(std::string& out, std::uint64_t value) {
  char bytes[8];
  std::memcpy(bytes, &value, 8);
  out.append(bytes, 8);
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

bool SizeIsSound(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

std::size_t PixelBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path folder, std::string programVersion)
    : folder_(std::move(folder)), programVersion_(std::move(programVersion)) {}

std::optional<std::filesystem::path> ArtCache::DefaultFolder() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome && cacheHome[0] == '/') return std::filesystem::path(cacheHome) / "horlune";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "horlune";
  return std::nullopt;
}

std::filesystem::path ArtCache::EntryPath(std::string_view source, int width, int height) const {
  return folder_ /
         (Hex(Hash(source)) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".art");
}

// Everything an entry must match before its pixels are used.
std::string ArtCache::Header(std::string_view source, int width, int height) const {
  std::string header(kMagic);
  AppendNumber(header, programVersion_.size());
  header += programVersion_;
  AppendNumber(header, Hash(source));
  AppendNumber(header, source.size());
  AppendNumber(header, static_cast<std::uint64_t>(width));
  AppendNumber(header, static_cast<std::uint64_t>(height));
  return header;
}

std::shared_ptr<Texture> ArtCache::Find(std::string_view source, int width, int height) const {
  std::string problem;
  std::shared_ptr<Texture> texture = Find(FileSystem::Default(), source, width, height, problem);
  if (!problem.empty()) Log::Warning(problem);
  return texture;
}

void ArtCache::Keep(std::string_view source, int width, int height, const Texture& texture) const {
  std::string problem;
  Keep(FileSystem::Default(), source, width, height, texture, problem);
  if (!problem.empty()) Log::Warning(problem);
}

std::shared_ptr<Texture> ArtCache::Find(FileSystem& files, std::string_view source, int width,
                                        int height, std::string& problem) const {
  if (!SizeIsSound(width, height)) return nullptr;
  std::string header = Header(source, width, height);
  std::size_t largest = header.size() + kPixelSizeBytes +
                        PixelBytes(width + kLargestRounding, height + kLargestRounding) +
                        kChecksumBytes;
  std::string entry;
  try {
    std::filesystem::path path = EntryPath(source, width, height);
    if (!files.Exists(path)) return nullptr;
    entry = files.ReadText(path, largest);
  } catch (const std::exception& e) {
    problem = std::string("Art cache: cannot read an entry: ") + LogSafe(e.what());
    return nullptr;
  }
  if (entry.size() < header.size() + kPixelSizeBytes ||
      !std::string_view(entry).starts_with(header))
    return nullptr;
  std::uint64_t pixelSize[2];
  std::memcpy(pixelSize, entry.data() + header.size(), kPixelSizeBytes);
  // Bounded before any arithmetic: within a rounding of the asked size.
  if (pixelSize[0] > static_cast<std::uint64_t>(width + kLargestRounding) ||
      pixelSize[1] > static_cast<std::uint64_t>(height + kLargestRounding) ||
      pixelSize[0] + kLargestRounding < static_cast<std::uint64_t>(width) ||
      pixelSize[1] + kLargestRounding < static_cast<std::uint64_t>(height))
    return nullptr;
  int pixelWidth = static_cast<int>(pixelSize[0]);
  int pixelHeight = static_cast<int>(pixelSize[1]);
  if (!SizeIsSound(pixelWidth, pixelHeight)) return nullptr;
  std::size_t pixelsAt = header.size() + kPixelSizeBytes;
  std::size_t expected = pixelsAt + PixelBytes(pixelWidth, pixelHeight) + kChecksumBytes;
  if (entry.size() != expected) return nullptr;
  std::string_view body(entry.data(), expected - kChecksumBytes);
  std::uint64_t checksum;
  std::memcpy(&checksum, entry.data() + body.size(), kChecksumBytes);
  if (checksum != Hash(body)) return nullptr;

  std::shared_ptr<Texture> texture = Texture::Create(pixelWidth, pixelHeight);
  if (!texture) return nullptr;
  SDL_Surface* surface = texture->surface();
  std::size_t rowBytes = static_cast<std::size_t>(pixelWidth) * 4;
  for (int row = 0; row < pixelHeight; ++row) {
    std::memcpy(
        static_cast<char*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
        body.data() + pixelsAt + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  return texture;
}

void ArtCache::Keep(FileSystem& files, std::string_view source, int width, int height,
                    const Texture& texture, std::string& problem) const {
  std::string entry = Entry(source, width, height, texture);
  if (!entry.empty()) Write(files, EntryPath(source, width, height), entry, problem);
}

std::string ArtCache::Entry(std::string_view source, int width, int height,
                            const Texture& texture) const {
  int pixelWidth = texture.width();
  int pixelHeight = texture.height();
  if (!SizeIsSound(width, height) || !SizeIsSound(pixelWidth, pixelHeight) ||
      std::abs(pixelWidth - width) > kLargestRounding ||
      std::abs(pixelHeight - height) > kLargestRounding)
    return {};
  std::string entry = Header(source, width, height);
  AppendNumber(entry, static_cast<std::uint64_t>(pixelWidth));
  AppendNumber(entry, static_cast<std::uint64_t>(pixelHeight));
  const SDL_Surface* surface = texture.surface();
  std::size_t rowBytes = static_cast<std::size_t>(pixelWidth) * 4;
  entry.reserve(entry.size() + PixelBytes(pixelWidth, pixelHeight) + kChecksumBytes);
  for (int row = 0; row < pixelHeight; ++row) {
    entry.append(
        static_cast<const char*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
        rowBytes);
  }
  AppendNumber(entry, Hash(entry));
  return entry;
}

void ArtCache::Write(FileSystem& files, const std::filesystem::path& path, std::string_view entry,
                     std::string& problem) {
  try {
    // Not flushed to storage: a torn entry fails its checksum and is drawn again.
    AtomicFile::Write(files, path, entry, AtomicFile::Backup::None, AtomicFile::Flush::None);
  } catch (const std::exception& e) {
    problem = std::string("Art cache: cannot keep an entry: ") + LogSafe(e.what());
  }
}

}  // namespace engine
