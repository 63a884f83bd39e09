#include "engine/render/art_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_handle.h"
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
// Bytes may come in pieces (an entry is checked as it is read): whole 8-byte words of the
// concatenation are mixed in as they fill, the last few bytes one at a time at the end.
class Hasher {
 public:
  void Add(std::string_view bytes) {
    if (pendingSize_ > 0) {
      std::size_t taken = std::min(bytes.size(), kWord - pendingSize_);
      std::memcpy(pending_ + pendingSize_, bytes.data(), taken);
      pendingSize_ += taken;
      bytes.remove_prefix(taken);
      if (pendingSize_ < kWord) return;
      MixWord(pending_);
      pendingSize_ = 0;
    }
    for (; bytes.size() >= kWord; bytes.remove_prefix(kWord)) MixWord(bytes.data());
    std::memcpy(pending_, bytes.data(), bytes.size());
    pendingSize_ = bytes.size();
  }

  std::uint64_t Finish() const {
    std::uint64_t hash = hash_;
    for (std::size_t at = 0; at < pendingSize_; ++at) {
      hash = (hash ^ static_cast<unsigned char>(pending_[at])) * kPrime;
    }
    return hash;
  }

 private:
  static constexpr std::size_t kWord = sizeof(std::uint64_t);
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;

  void MixWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, kWord);
    hash_ = (hash_ ^ word) * kPrime;
    hash_ ^= hash_ >> 29;
  }

  std::uint64_t hash_ = 0xcbf29ce484222325ull;
  char pending_[kWord] = {};
  std::size_t pendingSize_ = 0;
};

std::uint64_t Hash(std::string_view bytes) {
  Hasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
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

struct PixelSize {
  int width;
  int height;
};

// The pixels' size as the entry gives it, bounded before any arithmetic: within a rounding of
// the asked size.
std::optional<PixelSize> BoundedPixelSize(std::string_view bytes, int width, int height) {
  std::uint64_t pixelSize[2];
  std::memcpy(pixelSize, bytes.data(), kPixelSizeBytes);
  if (pixelSize[0] > static_cast<std::uint64_t>(width + kLargestRounding) ||
      pixelSize[1] > static_cast<std::uint64_t>(height + kLargestRounding) ||
      pixelSize[0] + kLargestRounding < static_cast<std::uint64_t>(width) ||
      pixelSize[1] + kLargestRounding < static_cast<std::uint64_t>(height))
    return std::nullopt;
  PixelSize size{static_cast<int>(pixelSize[0]), static_cast<int>(pixelSize[1])};
  if (!SizeIsSound(size.width, size.height)) return std::nullopt;
  return size;
}

// Fills the texture's rows from the file; false when the file ends first.
bool ReadPixels(FileSystem& files, FileHandle& file, Texture& texture, Hasher& hasher) {
  SDL_Surface* surface = texture.surface();
  std::size_t rowBytes = static_cast<std::size_t>(texture.width()) * 4;
  for (int row = 0; row < texture.height(); ++row) {
    std::span<char> pixels(
        static_cast<char*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
        rowBytes);
    if (files.Read(file, pixels) != rowBytes) return false;
    hasher.Add(std::string_view(pixels.data(), pixels.size()));
  }
  return true;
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
  try {
    std::filesystem::path path = EntryPath(source, width, height);
    if (!files.Exists(path)) return nullptr;
    FileHandle file = files.OpenToRead(path);
    std::shared_ptr<Texture> texture = ReadEntry(files, file, source, width, height);
    files.Close(file);
    return texture;
  } catch (const std::exception& e) {
    problem = std::string("Art cache: cannot read an entry: ") + LogSafe(e.what());
    return nullptr;
  }
}

// The pixels go straight from the file into the texture, checked as they come, so a large
// picture is never held twice; the texture is only handed out once the whole entry checked out.
std::shared_ptr<Texture> ArtCache::ReadEntry(FileSystem& files, FileHandle& file,
                                             std::string_view source, int width, int height) const {
  const std::string header = Header(source, width, height);
  std::string start(header.size() + kPixelSizeBytes, '\0');
  if (files.Read(file, start) != start.size() || !start.starts_with(header)) return nullptr;
  std::optional<PixelSize> size =
      BoundedPixelSize(std::string_view(start).substr(header.size()), width, height);
  if (!size) return nullptr;
  Hasher hasher;
  hasher.Add(start);

  std::shared_ptr<Texture> texture = Texture::Create(size->width, size->height);
  if (!texture || !ReadPixels(files, file, *texture, hasher)) return nullptr;
  // One byte more than the checksum is asked for: an entry longer than its pixels is damaged.
  char tail[kChecksumBytes + 1];
  if (files.Read(file, tail) != kChecksumBytes) return nullptr;
  std::uint64_t checksum;
  std::memcpy(&checksum, tail, kChecksumBytes);
  if (checksum != hasher.Finish()) return nullptr;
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
