#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/asset_packs.h"

namespace engine {

// The desktop's asset-pack service: a label's clips sit in <server>/<label>/ (the stand-in for
// the download server) and are copied, one file per frame, into <cache>/<label>/. A clip's
// address is its path inside the label's folder, with forward slashes.
class LocalFolderAssetPacks final : public AssetPacks {
 public:
  // <data folder>/AssetPacks/server and <data folder>/AssetPacks/cache, as the data folder is at
  // each call.
  LocalFolderAssetPacks() = default;
  LocalFolderAssetPacks(std::filesystem::path server, std::filesystem::path cache);

  std::shared_ptr<AssetOperation<std::int64_t>> GetDownloadSize(std::string_view label) override;
  std::shared_ptr<AssetOperation<Unit>> DownloadDependencies(std::string_view label) override;
  std::shared_ptr<AssetOperation<std::vector<std::string>>> LoadResourceLocations(
      std::string_view label) override;
  std::shared_ptr<AssetOperation<std::shared_ptr<AudioClip>>> LoadClip(
      std::string_view label, std::string_view address) override;

 private:
  std::filesystem::path Server() const;
  std::filesystem::path Cache() const;

  std::optional<std::filesystem::path> server_;
  std::optional<std::filesystem::path> cache_;
};

}  // namespace engine
