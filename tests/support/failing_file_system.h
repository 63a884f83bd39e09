#pragma once

#include <string>
#include <vector>

#include "engine/platform/file_system.h"

namespace testing_support {

// Passes every step to the real file system and records its name; the chosen step fails with
// EIO instead, as a full or broken disk would, or kills the process, as a crash or a power cut
// would. A failing or killed write writes half of its bytes first.
class FailingFileSystem final : public engine::FileSystem {
 public:
  explicit FailingFileSystem(engine::FileSystem& inner = engine::FileSystem::Default());

  // Fails the nth step of any kind, counting from 1.
  void FailCall(int n);
  // Fails the nth call of one step ("Rename", "Flush", ...).
  void FailStep(std::string step, int occurrence = 1);
  // Kills this process with SIGKILL at the nth step instead of failing it; for a forked child.
  void KillAtCall(int n);

  const std::vector<std::string>& Calls() const { return calls_; }

  void CreateDirectories(const Path& folder) override;
  engine::FileHandle CreateNew(const Path& file) override;
  void WriteAll(engine::FileHandle& file, std::string_view bytes) override;
  void Flush(engine::FileHandle& file) override;
  void Close(engine::FileHandle& file) override;
  void Link(const Path& existing, const Path& newName) override;
  void Rename(const Path& from, const Path& to) override;
  void RenameNoReplace(const Path& from, const Path& to) override;
  void FlushFolder(const Path& folder) override;
  bool Exists(const Path& path) override;
  bool Remove(const Path& file) override;
  std::string ReadText(const Path& file, std::size_t maxBytes) override;
  engine::FileHandle OpenToRead(const Path& file) override;
  std::size_t Read(engine::FileHandle& file, std::span<char> into) override;

 private:
  // Records the step; true when this one is to fail. Kills the process at the step to kill.
  bool Record(const std::string& step);
  void Step(const std::string& step, const Path& path);

  engine::FileSystem& inner_;
  std::vector<std::string> calls_;
  int failCall_ = 0;
  int killCall_ = 0;
  std::string failStep_;
  int failOccurrence_ = 0;
};

}  // namespace testing_support
