#include "engine/audio/local_folder_asset_packs.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/audio/audio_clip_reader.h"
#include "engine/core/main_thread_queue.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_system.h"

namespace engine {
namespace {

// A voice clip is far smaller; a bigger file in a pack is refused, not copied.
constexpr std::size_t kMaxPackFileBytes = 64 << 20;

namespace fs = std::filesystem;

// A label names one folder; it never reaches outside the service's folders.
fs::path LabelFolder(const fs::path& root, std::string_view label) {
  const bool plain = !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
  if (!plain) throw std::invalid_argument("Not an asset-pack label: " + std::string(label));
  return root / std::string(label);
}

bool IsAudio(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".wav" || extension == ".ogg";
}

std::vector<std::string> AudioAddresses(const fs::path& folder) {
  std::vector<std::string> addresses;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return addresses;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && IsAudio(it->path()))
      addresses.push_back(fs::relative(it->path(), folder, error).generic_string());
  }
  std::sort(addresses.begin(), addresses.end());
  return addresses;
}

struct Missing {
  std::vector<std::string> files;
  std::int64_t bytes = 0;
};

// Files of the server's copy that the cache lacks or holds with another size.
Missing MissingFiles(const fs::path& server, const fs::path& cache) {
  Missing missing;
  std::error_code error;
  for (const std::string& address : AudioAddresses(server)) {
    const auto size = static_cast<std::int64_t>(fs::file_size(server / address, error));
    if (error) continue;
    const fs::path cached = cache / address;
    if (fs::exists(cached, error) &&
        static_cast<std::int64_t>(fs::file_size(cached, error)) == size && !error)
      continue;
    missing.files.push_back(address);
    missing.bytes += size;
  }
  return missing;
}

// Moves the operation on once per frame until it is done (or nobody holds it any more).
template <typename T>
void AdvanceEachFrame(std::weak_ptr<AssetOperation<T>> weak) {
  MainThreadQueue::Post([weak] {
    auto kept = weak.lock();
    if (!kept || kept->isDone()) return;
    kept->Advance();
    if (!kept->isDone()) AdvanceEachFrame(weak);
  });
}

template <typename T>
std::shared_ptr<AssetOperation<T>> Later(typename AssetOperation<T>::Step step) {
  auto operation = std::make_shared<AssetOperation<T>>();
  operation->SetStep(std::move(step));
  AdvanceEachFrame<T>(operation);
  return operation;
}

}  // namespace

LocalFolderAssetPacks::LocalFolderAssetPacks(fs::path server, fs::path cache)
    : server_(std::move(server)), cache_(std::move(cache)) {}

fs::path LocalFolderAssetPacks::Server() const {
  return server_ ? *server_ : DataFolder::Path() / "AssetPacks" / "server";
}

fs::path LocalFolderAssetPacks::Cache() const {
  return cache_ ? *cache_ : DataFolder::Path() / "AssetPacks" / "cache";
}

std::shared_ptr<AssetOperation<std::int64_t>> LocalFolderAssetPacks::GetDownloadSize(
    std::string_view label) {
  const fs::path server = LabelFolder(Server(), label);
  const fs::path cache = LabelFolder(Cache(), label);
  return Later<std::int64_t>([server, cache](AssetOperation<std::int64_t>& operation) {
    std::error_code error;
    if (!fs::is_directory(server, error) && !fs::is_directory(cache, error)) {
      operation.Fail("No asset pack " + server.filename().string());
      return;
    }
    operation.Succeed(MissingFiles(server, cache).bytes);
  });
}

std::shared_ptr<AssetOperation<Unit>> LocalFolderAssetPacks::DownloadDependencies(
    std::string_view label) {
  const fs::path server = LabelFolder(Server(), label);
  const fs::path cache = LabelFolder(Cache(), label);
  auto pending = std::make_shared<Missing>(MissingFiles(server, cache));
  const std::size_t total = pending->files.size();
  auto operation = std::make_shared<AssetOperation<Unit>>();
  // One file per step, so a download shows its progress over several frames.
  operation->SetStep([server, cache, pending, total](AssetOperation<Unit>& self) {
    if (!pending->files.empty()) {
      const std::string address = pending->files.back();
      pending->files.pop_back();
      try {
        const std::string bytes = FileSystem::Default().ReadText(server / address, kMaxPackFileBytes);
        AtomicFile::Write(FileSystem::Default(), cache / address, bytes, AtomicFile::Backup::None);
      } catch (const std::exception& failure) {
        self.Fail(failure.what());
        return;
      }
    }
    // Done with the last file, so a running download never reads as 100 %.
    if (pending->files.empty()) {
      self.Succeed({});
      return;
    }
    self.SetPercent(static_cast<float>(total - pending->files.size()) / static_cast<float>(total));
  });
  AdvanceEachFrame<Unit>(operation);
  return operation;
}

std::shared_ptr<AssetOperation<std::vector<std::string>>>
LocalFolderAssetPacks::LoadResourceLocations(std::string_view label) {
  const fs::path cache = LabelFolder(Cache(), label);
  return Later<std::vector<std::string>>([cache](AssetOperation<std::vector<std::string>>& op) {
    std::error_code error;
    if (!fs::is_directory(cache, error)) {
      op.Fail("The asset pack " + cache.filename().string() + " is not on this device");
      return;
    }
    op.Succeed(AudioAddresses(cache));
  });
}

std::shared_ptr<AssetOperation<std::shared_ptr<AudioClip>>> LocalFolderAssetPacks::LoadClip(
    std::string_view label, std::string_view address) {
  const fs::path cache = LabelFolder(Cache(), label);
  const fs::path relative = fs::path(std::string(address)).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
    throw std::invalid_argument("Not a clip address: " + std::string(address));
  const fs::path file = cache / relative;
  return Later<std::shared_ptr<AudioClip>>(
      [file](AssetOperation<std::shared_ptr<AudioClip>>& operation) {
        std::string error;
        std::shared_ptr<AudioClip> clip = AudioClipReader::Read(file, file.stem().string(), error);
        if (!clip) {
          operation.Fail(error);
          return;
        }
        operation.Succeed(std::move(clip));
      });
}

}  // namespace engine
