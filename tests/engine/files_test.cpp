/*
 * Checks the file layer against a real temporary folder, then the atomic write built on top of it.
 * The first tests use the default FileSystem directly and expect failures as a FileError carrying
 * the path and the errno value. The later ones pass a FailingFileSystem to AtomicFile::Write,
 * which records the name of each call and can make a chosen one fail. The rule behind them is that
 * a save leaves either the old content or the new, whole, with no extra files beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using engine::FileError;
using engine::FileSystem;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

class FilesTest : public ::testing::Test {
 protected:
  FileSystem& files = FileSystem::Default();
  testing_support::TempFolder temp;
  std::filesystem::path Path(const char* name) const { return temp.path() / name; }
};

TEST_F(FilesTest, CreateNewRefusesAnExistingNameAndLeavesIt) {
  WriteFile(Path("a"), "kept");
  try {
    files.CreateNew(Path("a"));
    FAIL();
  } catch (const FileError& error) {
    // The error number tells an existing name apart from other failures, and the message has to
    // contain the full path.
    EXPECT_EQ(error.ErrorNumber(), EEXIST);
    EXPECT_NE(std::string(error.what()).find(Path("a").string()), std::string::npos);
  }
  EXPECT_EQ(ReadFile(Path("a")), "kept");
}

TEST_F(FilesTest, NewFilesAreForTheOwnerOnly) {
  engine::FileHandle handle = files.CreateNew(Path("a"));
  files.Close(handle);
  struct stat info {};
  ASSERT_EQ(::stat(Path("a").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, WritesAndReadsBackEveryByte) {
  std::string bytes;
  // 7 shares no factor with 256, so each run of 256 bytes goes through every byte value, zero and
  // newline included. Text handling that stops at or converts such bytes would be noticed.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  engine::FileHandle handle = files.CreateNew(Path("big"));
  files.WriteAll(handle, bytes);
  files.Flush(handle);
  files.Close(handle);
  EXPECT_FALSE(handle.IsOpen());
  // The limit equals the size exactly, which is still allowed.
  EXPECT_EQ(files.ReadText(Path("big"), bytes.size()), bytes);
}

TEST_F(FilesTest, ReadingStopsAtTheLimitAndRefusesFolders) {
  WriteFile(Path("ten"), "0123456789");
  EXPECT_EQ(files.ReadText(Path("ten"), 10), "0123456789");
  for (const char* name : {"ten", "folder"}) {
    std::filesystem::create_directories(Path("folder"));
    try {
      files.ReadText(Path(name), 9);
      ADD_FAILURE() << name << " was read";
    } catch (const FileError& error) {
      // The limit is inclusive: ten bytes pass with a limit of 10. With 9 the read fails with
      // EFBIG rather than returning the first nine bytes.
      EXPECT_EQ(error.ErrorNumber(), std::string(name) == "ten" ? EFBIG : EISDIR) << name;
      EXPECT_EQ(error.Path(), Path(name));
    }
  }
}

TEST_F(FilesTest, ReadsInPiecesUntilTheEnd) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  WriteFile(Path("big"), bytes);
  engine::FileHandle handle = files.OpenToRead(Path("big"));
  std::string piece(40000, '\0');
  ASSERT_EQ(files.Read(handle, piece), 40000u);
  EXPECT_EQ(piece, bytes.substr(0, 40000));
  // 70000 bytes come as 40000, then 30000, then 0 for the end. The short read leaves the rest of
  // the buffer as it was, so just the first 30000 bytes are compared.
  ASSERT_EQ(files.Read(handle, piece), 30000u);
  EXPECT_EQ(piece.substr(0, 30000), bytes.substr(40000));
  EXPECT_EQ(files.Read(handle, piece), 0u);
  files.Close(handle);
  EXPECT_FALSE(handle.IsOpen());

  std::filesystem::create_directories(Path("folder"));
  // On POSIX systems a plain open of a folder for reading succeeds and the read fails later, so
  // OpenToRead has to find this out itself.
  for (auto [name, error] : {std::pair{"folder", EISDIR}, {"missing", ENOENT}}) {
    try {
      files.OpenToRead(Path(name));
      ADD_FAILURE() << name << " was opened";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.ErrorNumber(), error) << name;
      EXPECT_EQ(failure.Path(), Path(name));
    }
  }
}

TEST_F(FilesTest, ReplaceWithBackupKeepsTheOldContentAndReplacesAnOlderBackup) {
  WriteFile(Path("t"), "old");
  WriteFile(Path("t.bak"), "older");
  // A leftover under the backup's temporary name must neither stop the replacement nor remain
  // afterwards.
  WriteFile(Path("t.bak.tmp"), "left by a crash");
  WriteFile(Path("new"), "new");
  files.ReplaceWithBackup(Path("new"), Path("t"), Path("t.bak"));
  EXPECT_EQ(ReadFile(Path("t")), "new");
  EXPECT_EQ(ReadFile(Path("t.bak")), "old");
  EXPECT_EQ(FileNames(temp.path()), (std::vector<std::string>{"t", "t.bak"}));
}

TEST_F(FilesTest, MoveNeverReplacesAnExistingFile) {
  WriteFile(Path("from"), "a");
  WriteFile(Path("to"), "b");
  // A plain POSIX rename would silently replace the target, so Move has to refuse it. Both files
  // keep their content after the refusal.
  EXPECT_THROW(files.Move(Path("from"), Path("to")), FileError);
  EXPECT_EQ(ReadFile(Path("from")), "a");
  EXPECT_EQ(ReadFile(Path("to")), "b");
  files.Move(Path("from"), Path("free"));
  EXPECT_EQ(FileNames(temp.path()), (std::vector<std::string>{"free", "to"}));
}

TEST_F(FilesTest, ExistsAndRemoveTellMissingFromPresent) {
  EXPECT_FALSE(files.Exists(Path("none")));
  // A missing parent folder also counts as "not there" and is not raised as an error.
  EXPECT_FALSE(files.Exists(Path("none/deeper")));
  std::filesystem::create_symlink(Path("nowhere"), Path("dangling"));
  // The link itself is what counts, not its target, so a dangling link exists and can be removed.
  EXPECT_TRUE(files.Exists(Path("dangling")));
  EXPECT_TRUE(files.Remove(Path("dangling")));
  EXPECT_FALSE(files.Remove(Path("dangling")));
}

TEST_F(FilesTest, FailuresNameThePath) {
  WriteFile(Path("plain"), "x");
  EXPECT_THROW(files.CreateDirectories(Path("plain") / "sub"), FileError);
  try {
    files.ReadText(Path("missing"), 100);
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), Path("missing"));
    EXPECT_EQ(error.ErrorNumber(), ENOENT);
  }
}

TEST_F(FilesTest, AtomicWriteWithoutBackupReplacesInPlace) {
  // The first write also creates the missing folder "sub".
  engine::AtomicFile::Write(files, Path("sub/f"), "one", engine::AtomicFile::Backup::None);
  engine::AtomicFile::Write(files, Path("sub/f"), "two", engine::AtomicFile::Backup::None);
  EXPECT_EQ(ReadFile(Path("sub/f")), "two");
  EXPECT_EQ(FileNames(Path("sub")), std::vector<std::string>{"f"});
}

TEST_F(FilesTest, AtomicWriteWithoutBackupSurvivesAFailureAtEveryStep) {
  testing_support::FailingFileSystem recorder;
  WriteFile(Path("f"), "old");
  engine::AtomicFile::Write(recorder, Path("f"), "new", engine::AtomicFile::Backup::None);
  // A faultless run gives the number of calls, and the loop then fails each of them in turn. Calls
  // count from 1, so failing = 3 is found at index 2 of the recorded names. A step added to the
  // write is tested without a change here.
  const int steps = static_cast<int>(recorder.Calls().size());
  for (int failing = 1; failing <= steps; ++failing) {
    // Each round starts from the old content again, since an earlier round may have put the new
    // text in place.
    WriteFile(Path("f"), "old");
    testing_support::FailingFileSystem faulty;
    faulty.FailCall(failing);
    testing_support::LogCapture log;
    bool raised = false;
    try {
      engine::AtomicFile::Write(faulty, Path("f"), "new", engine::AtomicFile::Backup::None);
    } catch (const FileError&) {
      raised = true;
    }
    const std::string& step = faulty.Calls().at(failing - 1);
    std::string content = ReadFile(Path("f"));
    if (step == "Exists") {
      // Only the look for a leftover pending file failed: the save itself went through.
      EXPECT_FALSE(raised);
      EXPECT_EQ(content, "new");
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unfinished save"));
      continue;
    }
    ASSERT_TRUE(raised) << step;
    // A failed folder flush comes after the rename: the new text is in place but not known
    // to be durable, so the caller still hears of it.
    EXPECT_EQ(content, step == "FlushFolder" ? "new" : "old") << step;
    // The pending file must be gone as well, whichever step failed.
    EXPECT_EQ(FileNames(temp.path()), std::vector<std::string>{"f"}) << step;
  }
}

// Caches skip the flushes, and nothing else: the new content is still put in place whole.
TEST_F(FilesTest, AnUnflushedAtomicWriteLeavesOutOnlyTheFlushes) {
  testing_support::FailingFileSystem flushed;
  testing_support::FailingFileSystem unflushed;
  engine::AtomicFile::Write(flushed, Path("a"), "one", engine::AtomicFile::Backup::None);
  engine::AtomicFile::Write(unflushed, Path("b"), "two", engine::AtomicFile::Backup::None,
                            engine::AtomicFile::Flush::None);
  std::vector<std::string> withoutFlushes;
  for (const std::string& step : flushed.Calls()) {
    if (step != "Flush" && step != "FlushFolder") withoutFlushes.push_back(step);
  }
  // Makes sure the normal write did flush; otherwise the comparison below would prove nothing.
  EXPECT_NE(withoutFlushes, flushed.Calls());
  EXPECT_EQ(unflushed.Calls(), withoutFlushes);
  EXPECT_EQ(ReadFile(Path("b")), "two");
  EXPECT_EQ(FileNames(temp.path()), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
