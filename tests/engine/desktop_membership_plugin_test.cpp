#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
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
  EXPECT_EQ(ModeOf(file_.parent_path()), 0700u);
  auto loaded = Ask({{"requestId", "3"}, {"operation", "loadSession"}});
  EXPECT_EQ(loaded["sessionState"], "present");
  EXPECT_EQ(loaded["session"]["accountId"], "playfab:7C41E:AB");
  EXPECT_EQ(loaded["session"]["ticket"], "secret");

  // Another of the maker's apps sees the same file.
  engine::DesktopMembershipPlugin other{file_};
  other.Request(R"({"requestId":"4","operation":"initialize","receiver":"Receiver"})");
  other.Request(R"({"requestId":"5","operation":"clearSession"})");
  test_.Step();
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(Ask({{"requestId", "6"}, {"operation", "loadSession"}})["sessionState"], "absent");
}

TEST_F(DesktopMembershipPluginTest, AWidenedFileIsStillReadAndMadeOwnerOnlyAgain) {
  std::filesystem::create_directories(file_.parent_path());
  testing_support::WriteFile(file_, R"({"accountId":"playfab:7C41E:AB","ticket":"t"})");
  ::chmod(file_.c_str(), 0644);
  ::chmod(file_.parent_path().c_str(), 0755);
  Initialize();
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
  EXPECT_EQ(Ask({{"requestId", "3"}, {"operation", "clearDiscovery"}})["ok"], true);
}

TEST_F(DesktopMembershipPluginTest, NothingIsAnsweredBeforeTheReceiverIsNamed) {
  plugin_.Request(R"({"requestId":"1","operation":"loadSession"})");
  test_.Step(2);
  EXPECT_TRUE(answers_.empty());
  EXPECT_THROW(plugin_.Request("[1]"), std::invalid_argument);
  EXPECT_TRUE(plugin_.IsSupported());
}

TEST(DesktopMembershipPluginPathTest, TheFileLivesInTheMakersFolderUnderTheDataHome) {
  const char* before = std::getenv("XDG_DATA_HOME");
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
