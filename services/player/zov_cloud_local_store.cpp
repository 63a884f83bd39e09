#include "services/player/zov_cloud_local_store.h"

#include "engine/platform/atomic_file.h"

void ZovCloudLocalStore::AtomicWrite(const std::filesystem::path& path, std::string_view text) {
  AtomicWrite(engine::FileSystem::Default(), path, text);
}

void ZovCloudLocalStore::AtomicWrite(engine::FileSystem& files, const std::filesystem::path& path,
                                     std::string_view text) {
  engine::AtomicFile::Write(files, path, text, engine::AtomicFile::Backup::Keep);
}
