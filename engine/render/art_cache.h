#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

class FileHandle;
class FileSystem;

// Rasterised art kept on disk between runs, one file per source content and pixel size. An entry
// written by another version of the program, or damaged, counts as missing and is written anew.
class ArtCache {
 public:
  ArtCache(std::filesystem::path folder, std::string programVersion);

  // $XDG_CACHE_HOME/horlune, else ~/.cache/horlune; nullopt when neither is known.
  static std::optional<std::filesystem::path> DefaultFolder();

  // The pixels kept for this source rasterised for this size; null when there are none that can
  // be trusted.
  std::shared_ptr<Texture> Find(std::string_view source, int width, int height) const;
  // Keeps the texture as the source's rasterisation for the asked size, which the texture may
  // miss by a pixel or two of rounding (SVG art scaled to fit); more is not kept. A failure is
  // logged: the art is still drawn, only rasterised again next time.
  void Keep(std::string_view source, int width, int height, const Texture& texture) const;
  // The same through `files`, for a thread of its own: nothing is logged, a failure is told in
  // `problem` instead.
  std::shared_ptr<Texture> Find(FileSystem& files, std::string_view source, int width, int height,
                                std::string& problem) const;
  void Keep(FileSystem& files, std::string_view source, int width, int height,
            const Texture& texture, std::string& problem) const;
  // Keep in two halves, for a thread that hands the pixels over before it writes them: the
  // entry's bytes (empty when the texture is not kept), then their writing to EntryPath.
  std::string Entry(std::string_view source, int width, int height, const Texture& texture) const;
  static void Write(FileSystem& files, const std::filesystem::path& path, std::string_view entry,
                    std::string& problem);

  // The file that holds (or would hold) the entry.
  std::filesystem::path EntryPath(std::string_view source, int width, int height) const;

 private:
  std::string Header(std::string_view source, int width, int height) const;
  std::shared_ptr<Texture> ReadEntry(FileSystem& files, FileHandle& file, std::string_view source,
                                     int width, int height) const;

  std::filesystem::path folder_;
  std::string programVersion_;
};

}  // namespace engine
