/*
 * Drives the membership plugin through its JSON requests and checks the session file it keeps on
 * disk. A request goes in through Request, and its answer comes back as a native message to the
 * receiver named by an earlier "initialize"; the fixture's listener collects these in answers_.
 * Ask joins the two halves by sending a request, stepping one frame and returning the newest
 * answer. The tests cover saving, loading and clearing, the owner-only modes of file and folder,
 * and what happens when something else stands in the file's place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/desktop_membership_plugin.h"
#include "engine/platform/native_messages.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat facts {};
  EXPECT_EQ(::stat(path.c_str(), &facts), 0) << path;
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. If
  // stat failed, the zeroed struct gives 0.
  return facts.st_mode & 07777;
}

class DesktopMembershipPluginTest : public ::testing::Test {
 protected:
  DesktopMembershipPluginTest() {
    engine::NativeMessages::Listen("Receiver",
                                   [this](const std::string& method, const std::string& text) {
                                     EXPECT_EQ(method, "OnNativeMembershipMessage");
                                     answers_.push_back(nlohmann::json::parse(text));
                                   });
  }

  nlohmann::json Ask(nlohmann::json request) {
    std::size_t before = answers_.size();
    plugin_.Request(request.dump());
    // An answer must not arrive inside the call. It comes with the next step, and there is exactly
    // one per request.
    EXPECT_EQ(answers_.size(), before) << "answered in the same frame";
    test_.Step();
    EXPECT_EQ(answers_.size(), before + 1);
    return answers_.empty() ? nlohmann::json() : answers_.back();
  }
  void Initialize() {
    Ask({{"requestId", "i"}, {"operation", "initialize"}, {"receiver", "Receiver"}});
  }

  testing_support::TestRuntime test_;
  testing_support::TempFolder home_;
  // Members are built in the order declared: file_ needs home_, and plugin_ needs file_. Moving
  // one above what it uses would read an unbuilt member.
  std::filesystem::path file_ = home_.path() / "pellmoor" / "membership" / "session.json";
  engine::DesktopMembershipPlugin plugin_{file_};
  std::vector<nlohmann::json> answers_;
};

TEST_F(DesktopMembershipPluginTest, SavesOwnerOnlyLoadsAndClearsTheSharedSession) {
  Initialize();
  EXPECT_EQ(Ask({{"requestId", "1"}, {"operation", "loadSession"}})["sessionState"], "absent");
  auto saved = Ask({{"requestId", "2"},
                    {"operation", "saveSession"},
                    {"accountId", "playfab:7C41E:AB"},
                    {"ticket", "secret"}});
  EXPECT_EQ(saved["requestId"], "2");
  EXPECT_EQ(saved["ok"], true);
  EXPECT_EQ(ModeOf(file_), 0600u);
  // The folder did not exist before the save, so the plugin created it too, closed to group and
  // others.
  EXPECT_EQ(ModeOf(file_.parent_path()), 0700u);
  auto loaded = Ask({{"requestId", "3"}, {"operation", "loadSession"}});
  EXPECT_EQ(loaded["sessionState"], "present");
  EXPECT_EQ(loaded["session"]["accountId"], "playfab:7C41E:AB");
  EXPECT_EQ(loaded["session"]["ticket"], "secret");

  // Another of the maker's apps sees the same file.
  engine::DesktopMembershipPlugin other{file_};
  other.Request(R"({"requestId":"4","operation":"initialize","receiver":"Receiver"})");
  other.Request(R"({"requestId":"5","operation":"clearSession"})");
  // One step delivers both answers of the second plugin. They reach the same listener, and the
  // next Ask counts from there.
  test_.Step();
  EXPECT_FALSE(std::filesystem::exists(file_));
  // The first plugin notices the removal, so it reads the file afresh rather than remembering the
  // session it saved.
  EXPECT_EQ(Ask({{"requestId", "6"}, {"operation", "loadSession"}})["sessionState"], "absent");
}

TEST_F(DesktopMembershipPluginTest, AWidenedFileIsStillReadAndMadeOwnerOnlyAgain) {
  std::filesystem::create_directories(file_.parent_path());
  testing_support::WriteFile(file_, R"({"accountId":"playfab:7C41E:AB","ticket":"t"})");
  ::chmod(file_.c_str(), 0644);
  ::chmod(file_.parent_path().c_str(), 0755);
  Initialize();
  // Loading alone narrows the modes again, from 0644 to 0600 and from 0755 to 0700; no save is
  // needed.
  EXPECT_EQ(Ask({{"requestId", "1"}, {"operation", "loadSession"}})["sessionState"], "present");
  EXPECT_EQ(ModeOf(file_), 0600u);
  EXPECT_EQ(ModeOf(file_.parent_path()), 0700u);
}

TEST_F(DesktopMembershipPluginTest, RefusesAnUnreadableFileAndAnUnknownOperation) {
  Initialize();
  std::filesystem::create_directories(file_.parent_path());
  testing_support::WriteFile(file_, "{not json");
  auto loaded = Ask({{"requestId", "1"}, {"operation", "loadSession"}});
  EXPECT_EQ(loaded["ok"], false);
  EXPECT_EQ(loaded["error"], "store_unavailable");
  auto unknown = Ask({{"requestId", "2"}, {"operation", "wipeEverything"}});
  EXPECT_EQ(unknown["error"], "unsupported_operation");
  // Clearing succeeds although this test has stored nothing to clear.
  EXPECT_EQ(Ask({{"requestId", "3"}, {"operation", "clearDiscovery"}})["ok"], true);
}

// What may stand where the session file or its folder should be, and whether the store takes it.
struct Planted {
  const char* name;
  void (*plant)(const std::filesystem::path& file, const std::filesystem::path& outside);
  bool usable;
};

void LinkTheFile(const std::filesystem::path& file, const std::filesystem::path& outside) {
  // The target holds a well-formed session, so a refusal can only come from the link and not from
  // the content.
  testing_support::WriteFile(outside / "target.json", R"({"accountId":"a","ticket":"t"})");
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::create_symlink(outside / "target.json", file);
}
void LinkTheFolder(const std::filesystem::path& file, const std::filesystem::path& outside) {
  // The file has the same name as the session file, so the path would lead to a readable session
  // if the linked folder were followed.
  testing_support::WriteFile(outside / "session.json", R"({"accountId":"a","ticket":"t"})");
  std::filesystem::create_directories(file.parent_path().parent_path());
  std::filesystem::create_directory_symlink(outside, file.parent_path());
}
void FolderInPlace(const std::filesystem::path& file, const std::filesystem::path&) {
  std::filesystem::create_directories(file);
}
void FifoInPlace(const std::filesystem::path& file, const std::filesystem::path&) {
  std::filesystem::create_directories(file.parent_path());
  // Opening a fifo to read normally blocks until a writer comes, so a plugin that opened it that
  // way would hang the test here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
}
void RegularFile(const std::filesystem::path& file, const std::filesystem::path&) {
  std::filesystem::create_directories(file.parent_path());
  testing_support::WriteFile(file, R"({"accountId":"a","ticket":"t"})");
}

// Every mode below `outside` and of what stands in the file's place, links not followed.
std::vector<std::pair<std::string, unsigned>> ModesAt(const std::filesystem::path& file,
                                                     const std::filesystem::path& outside) {
  std::vector<std::pair<std::string, unsigned>> modes;
  auto add = [&](const std::filesystem::path& path) {
    struct stat facts {};
    // The whole st_mode is kept, so a changed file type shows up as well as changed permissions. A
    // path that is missing is left out, which makes a removal visible as a shorter list.
    if (::lstat(path.c_str(), &facts) == 0) modes.emplace_back(path.string(), facts.st_mode);
  };
  add(outside);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(outside)) add(entry);
  add(file);
  return modes;
}

TEST_F(DesktopMembershipPluginTest, OnlyARegularFileInARealFolderIsUsedAndNothingElseIsTouched) {
  const Planted cases[] = {
      {"symlinked file", LinkTheFile, false},   {"symlinked folder", LinkTheFolder, false},
      {"folder in place", FolderInPlace, false}, {"fifo in place", FifoInPlace, false},
      {"regular file", RegularFile, true},
  };
  Initialize();
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder outside;
    // Clears what the previous case planted, since the next one could not be put in its place. A
    // link is removed without touching its target.
    std::filesystem::remove_all(home_.path() / "pellmoor");
    c.plant(file_, outside.path());
    ::chmod(outside.path().c_str(), 0755);
    // The modes are set wide on purpose: if the plugin narrowed anything through a link, the
    // comparison with the earlier list would show it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outside.path()))
      ::chmod(entry.path().c_str(), 0644);
    const auto before = ModesAt(file_, outside.path());
    // The order matters for the regular file: it is loaded, overwritten and then cleared, so it
    // must be gone afterwards. The same fields are sent each time, and loading and clearing accept
    // the ones they don't need.
    for (const char* operation : {"loadSession", "saveSession", "clearSession"}) {
      auto answer = Ask({{"requestId", operation},
                         {"operation", operation},
                         {"accountId", "playfab:7C41E:AB"},
                         {"ticket", "secret"}});
      EXPECT_EQ(answer["ok"], c.usable) << operation;
      if (!c.usable) {
        EXPECT_EQ(answer["error"], "store_unavailable") << operation;
      }
    }
    if (c.usable) {
      EXPECT_FALSE(std::filesystem::exists(file_));
      EXPECT_EQ(ModeOf(file_.parent_path()), 0700u);
    } else {
      EXPECT_EQ(ModesAt(file_, outside.path()), before);
    }
  }
}

TEST_F(DesktopMembershipPluginTest, NothingIsAnsweredBeforeTheReceiverIsNamed) {
  plugin_.Request(R"({"requestId":"1","operation":"loadSession"})");
  test_.Step(2);
  EXPECT_TRUE(answers_.empty());
  // "[1]" is valid JSON but not an object. This is reported by an exception from the call itself,
  // not by an answer.
  EXPECT_THROW(plugin_.Request("[1]"), std::invalid_argument);
  EXPECT_TRUE(plugin_.IsSupported());
}

TEST(DesktopMembershipPluginPathTest, TheFileLivesInTheMakersFolderUnderTheDataHome) {
  const char* before = std::getenv("XDG_DATA_HOME");
  // Copied before the variable is changed, because the pointer from getenv may not survive setenv.
  // Afterwards the pointer is just compared with null, to choose between restoring and unsetting.
  std::string kept = before ? before : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(engine::DesktopMembershipPlugin::DefaultSessionFile(),
            std::filesystem::path("/srv/data/pellmoor/membership/session.json"));
  if (before) {
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
