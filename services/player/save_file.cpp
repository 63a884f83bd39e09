#include "services/player/save_file.h"

#include "engine/platform/atomic_file.h"

void SaveFile::AtomicWrite(const std::filesystem::path& path, std::string_view text) {
  AtomicWrite(engine::FileSystem::Default(), path, text);
}

void SaveFile::AtomicWrite(engine::FileSystem& files, const std::filesystem::path& path,
                           std::string_view text) {
  engine::AtomicFile::Write(files, path, text, engine::AtomicFile::Backup::Keep);
}
