#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/file_handle.h"

namespace engine {

// The file operations that safe saving is built from. Every failure throws FileError.
// Each virtual is one step, so a test can wrap the real one and make any single step fail.
class FileSystem {
 public:
  using Path = std::filesystem::path;

  virtual ~FileSystem() = default;

  // The file system the game uses: this machine's own, unless a test installed another.
  static FileSystem& Default();
  // A null one brings this machine's back; so does a process-state reset.
  static void Install(std::shared_ptr<FileSystem> files);

  // Makes the folder and any missing parents; an existing folder is fine.
  virtual void CreateDirectories(const Path& folder) = 0;
  // Opens a new file for writing only (owner read and write); fails when the name exists.
  virtual FileHandle CreateNew(const Path& file) = 0;
  virtual void WriteAll(FileHandle& file, std::string_view bytes) = 0;
  // Pushes the file's content to the storage device, not only to the system's buffers.
  virtual void Flush(FileHandle& file) = 0;
  virtual void Close(FileHandle& file) = 0;
  // Gives an existing file a second name; fails when the new name exists.
  virtual void Link(const Path& existing, const Path& newName) = 0;
  // Renames, replacing whatever had the new name, in one step.
  virtual void Rename(const Path& from, const Path& to) = 0;
  // Renames only when nothing has the new name yet.
  virtual void RenameNoReplace(const Path& from, const Path& to) = 0;
  // Makes the folder's entries (renames, new names) durable.
  virtual void FlushFolder(const Path& folder) = 0;
  // Whether anything has this name (a dangling link counts).
  virtual bool Exists(const Path& path) = 0;
  // Removes a file; false when there was none.
  virtual bool Remove(const Path& file) = 0;
  // The whole content of a file that holds at most maxBytes; a bigger one fails with EFBIG
  // before more than maxBytes + 1 bytes are read, and a folder with EISDIR.
  virtual std::string ReadText(const Path& file, std::size_t maxBytes) = 0;
  // Opens an existing file for reading only; a folder fails with EISDIR.
  virtual FileHandle OpenToRead(const Path& file) = 0;
  // Reads the file's next bytes into `into` until it is full or the file ends; how many came,
  // fewer than asked only at the end. For a large file read in pieces into memory of the caller's.
  virtual std::size_t Read(FileHandle& file, std::span<char> into) = 0;

  // Whether a step waits until the storage device holds its result.
  enum class Durable : bool { No, Yes };

  // Puts replacement in the place of target; the old target stays reachable as backup (an older
  // backup is replaced). Made of Link, Rename and, when durable, FlushFolder.
  void ReplaceWithBackup(const Path& replacement, const Path& target, const Path& backup,
                         Durable durable = Durable::Yes);
  // Moves a file to a name that must be free, then, when durable, makes the move durable.
  void Move(const Path& from, const Path& to, Durable durable = Durable::Yes);

  // The folder that holds a path; "." for a bare file name.
  static Path FolderOf(const Path& path);
};

}  // namespace engine
