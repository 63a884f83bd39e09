#include "services/player/save_file.h"

#include "engine/platform/atomic_file.h"

void SaveFile::AtomicWrite(const std::filesystem::path& path, std::string_view text,
                           engine::AtomicFile::Flush flush) {
  AtomicWrite(engine::FileSystem::Default(), path, text, flush);
}

void SaveFile::AtomicWrite(engine::FileSystem& files, const std::filesystem::path& path,
                           std::string_view text, engine::AtomicFile::Flush flush) {
  engine::AtomicFile::Write(files, path, text, engine::AtomicFile::Backup::Keep, flush);
}
