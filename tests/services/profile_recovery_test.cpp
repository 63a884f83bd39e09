// What the game does with a profile file, and its backup, that it cannot use: nothing a child
// played for may be lost, whatever the files hold and wherever a start is cut short.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/player/game_user_manager.h"
#include "services/player/profile_file.h"
#include "services/player/profile_json.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_system.h"
#include "engine/platform/prefs.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::int64_t kStartMs = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr const char* kKept = "PlayerProfile.json.corrupt-20260101T000000Z";
constexpr const char* kKeptBackup = "PlayerProfile.json.bak.corrupt-20260101T000000Z";

Json Player(const std::string& id, const std::string& name, int coins) {
  return engine::json::ParseStrict(
      R"({"playerName":")" + name + R"(","playerAge":"6","playerIcon":"Avatar_01","profileID":")" +
      id + R"(","buildversion":null,"giftProgress":1,"coinEarn":)" + std::to_string(coins) +
      R"(,"houseList":{"House_1":[1.5,2.0]},"decoList":{},"characterList":["Cat"],)"
      R"("vehicleList":[],"clockMode":1,"clockLevel":2,"clockUI":3,"lastUpdated":5})");
}

Json TwoChildren() {
  Json root = Json::object();
  root["firstLogin"] = "2025-05-06T07:08:09.5+02:00";
  root["players"] = Json::array({Player("id-a", "Ann", 3), Player("id-b", "Bo", 12)});
  return root;
}

std::string Text(const Json& root) {
  return ProfileJson::Write(root);
}

// The second child's field set to a value the game would never write.
std::string WithField(const std::string& field, const Json& value) {
  Json root = TwoChildren();
  root["players"][1][field] = value;
  return root.dump();
}

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

class ProfileRecoveryTest : public ::testing::Test {
 protected:
  ProfileRecoveryTest() {
    clock = std::make_shared<engine::ManualClock>(
        engine::Clock::TimePoint{std::chrono::milliseconds{kStartMs}}, 60);
    Restart();
    engine::Clocks::Install(clock);
  }
  ~ProfileRecoveryTest() override {
    engine::Clocks::Install(nullptr);
    engine::ProcessState::ResetAll();
  }

  // What a new start of the game sees: only what is on disk.
  void Restart() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
  }
  // A folder with the given profile file and backup (none for an empty text) and "Bo" stored as
  // the selected child.
  void Prepare(const std::optional<std::string>& file, const std::optional<std::string>& backup) {
    Restart();
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    if (file) WriteFile(File(), *file);
    if (backup) WriteFile(Folder() / "PlayerProfile.json.bak", *backup);
    engine::Prefs::SetString("profileID", "id-b");
    engine::Prefs::Save();
  }
  fs::path Folder() const { return temp.path() / "Player"; }
  fs::path File() const { return Folder() / "PlayerProfile.json"; }
  // Every file's content in the profile folder, to find what was kept aside.
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      if (entry.is_regular_file()) contents.push_back(ReadFile(entry.path()));
    }
    return contents;
  }
  bool Kept(const std::string& text) const {
    const auto contents = Contents();
    return std::find(contents.begin(), contents.end(), text) != contents.end();
  }

  testing_support::TempFolder temp;
  std::shared_ptr<engine::ManualClock> clock;
};

struct Damaged {
  const char* label;
  std::string text;
};

std::vector<Damaged> DamagedFiles() {
  using namespace std::string_literals;
  const std::string sound = Text(TwoChildren());
  std::vector<Damaged> cases = {
      {"empty", ""},
      {"truncated", sound.substr(0, sound.size() / 2)},
      {"truncated by one", sound.substr(0, sound.size() - 1)},
      {"null", "null"},
      {"no players", R"({"firstLogin":"2025-05-06T07:08:09+02:00"})"},
      {"empty players", R"({"players":[]})"},
      {"players not a list", R"({"players":{}})"},
      {"firstLogin a number", R"({"firstLogin":5,"players":[{}]})"},
      {"firstLogin forging a log line",
       "{\"firstLogin\":\"2025\\n[error] forged\",\"players\":[{}]}"},
      {"NUL after the object", sound + "\0{\"players\":[]}"s},
      {"NUL inside", sound.substr(0, 20) + "\0"s + sound.substr(20)},
      {"BOM and bad UTF-8", "\xef\xbb\xbf{\"players\":[{\"playerName\":\"\xff\"}]}"},
      {"repeated key", R"({"players":[{"coinEarn":1,"coinEarn":2}]})"},
      {"huge coins", WithField("coinEarn", 2147483648LL)},
      {"huge negative gift", WithField("giftProgress", -2147483649LL)},
      {"huge time", WithField("lastUpdated", 9223372036854775808ULL)},
      {"huge position", WithField("houseList", Json::parse(R"({"House_1":[1e39,0]})"))},
      {"overflowing number", sound.substr(0, sound.size() - 3) + ",\"extra\":1e999}]}"},
      {"deep nesting", "{\"players\":[" + std::string(100, '[') + std::string(100, ']') + "]}"},
  };
  // Every field of a child with a value of the wrong kind.
  const std::pair<const char*, Json> wrongKinds[] = {
      {"playerName", 5},
      {"playerAge", Json::array()},
      {"playerIcon", Json::object()},
      {"profileID", 7},
      {"buildversion", true},
      {"giftProgress", "1"},
      {"coinEarn", "lots"},
      {"houseList", Json::array()},
      {"decoList", "x"},
      {"characterList", 3},
      {"vehicleList", Json::object()},
      {"clockMode", 1.5},
      {"clockLevel", nullptr},
      {"clockUI", "1"},
      {"lastUpdated", Json::array()},
  };
  for (const auto& [field, value] : wrongKinds) {
    cases.push_back({field, WithField(field, value)});
  }
  return cases;
}

// The damaged file is kept aside, the backup's players come back, in the file too, and one clean
// warning names both.
TEST_F(ProfileRecoveryTest, EveryDamagedFileIsKeptAsideAndTheBackupRestored) {
  const std::string backup = Text(TwoChildren());
  for (const Damaged& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.label);
    Prepare(damaged.text, backup);
    testing_support::LogCapture log;
    GameUserManager::LoadUserProgressData();
    EXPECT_EQ(ReadFile(Folder() / kKept), damaged.text);
    EXPECT_EQ(ReadFile(File()), backup);
    EXPECT_EQ(GameUserManager::Player().playerName, "Bo");
    EXPECT_EQ(GameUserManager::Player().coinEarn, 12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kKept));
    const char* restored = "restored the players of PlayerProfile.json.bak";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, restored));
    for (const auto& line : log.lines()) {
      EXPECT_FALSE(HoldsControlCharacter(line.text)) << line.text;
    }
  }
}

TEST_F(ProfileRecoveryTest, AFolderOrAnOversizeFileInPlaceIsKeptAsideToo) {
  const std::string backup = Text(TwoChildren());
  Json big = TwoChildren();
  big["players"][0]["playerName"] = std::string(ProfileFile::kMaxBytes, 'x');
  struct Case {
    const char* label;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"folder", [&] { fs::create_directories(File() / "inside"); }, "Is a directory"},
      {"oversize", [&] { WriteFile(File(), Text(big)); }, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Prepare(std::nullopt, backup);
    c.make();
    testing_support::LogCapture log;
    GameUserManager::LoadUserProgressData();
    EXPECT_TRUE(fs::exists(Folder() / kKept));
    EXPECT_EQ(ReadFile(File()), backup);
    EXPECT_EQ(GameUserManager::Player().coinEarn, 12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.reason));
  }
}

// What a file may hold that is not what the game writes, but loses nothing when read.
TEST_F(ProfileRecoveryTest, SoundVariantsAreReadAsTheyAre) {
  Json spaced = TwoChildren();
  Json highLevel = TwoChildren();
  highLevel["players"][1]["clockLevel"] = 2147483647;
  highLevel["players"][1]["coinEarn"] = 2147483647;
  Json otherCase = TwoChildren();
  otherCase["players"][1].erase("coinEarn");
  otherCase["players"][1]["COINEARN"] = 12;
  otherCase["players"][1]["extra"] = Json::array({1, 2});
  const std::string cases[] = {
      "\xEF\xBB\xBF" + Text(TwoChildren()),
      spaced.dump(2) + "\n",
      Text(highLevel),
      Text(otherCase),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 30));
    Prepare(text, std::nullopt);
    testing_support::LogCapture log;
    GameUserManager::LoadUserProgressData();
    EXPECT_EQ(GameUserManager::Player().playerName, "Bo");
    EXPECT_GE(GameUserManager::Player().coinEarn, 12);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"PlayerProfile.json"});
  }
}

// Which copy the game goes on from when the file, the backup or both are missing or damaged.
TEST_F(ProfileRecoveryTest, TheBackupIsUsedWheneverItIsTheSoundCopy) {
  const std::string backup = Text(TwoChildren());
  const std::string damaged = "{\"players\":[";
  struct Case {
    const char* label;
    std::optional<std::string> file;
    std::optional<std::string> backup;
    bool restored;                       // else a fresh first child
    std::vector<std::string> keptAside;  // texts that must still be in the folder
    const char* warning;
  } cases[] = {
      {"file missing", std::nullopt, backup, true, {}, "PlayerProfile.json is missing"},
      {"both damaged", damaged, "[]", false, {damaged, "[]"}, kKeptBackup},
      {"file missing, backup damaged", std::nullopt, "[]", false, {"[]"}, kKeptBackup},
      {"backup empty", damaged, "", false, {damaged, ""}, kKeptBackup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Prepare(c.file, c.backup);
    testing_support::LogCapture log;
    GameUserManager::LoadUserProgressData();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    for (const std::string& text : c.keptAside) EXPECT_TRUE(Kept(text)) << text;
    if (c.restored) {
      EXPECT_EQ(GameUserManager::Player().coinEarn, 12);
      EXPECT_EQ(ReadFile(File()), backup);
    } else {
      EXPECT_EQ(GameUserManager::Player().playerAge, "4");
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "first start"));
    }
    // The first save never replaces what is kept: the damaged copies stay, and the backup then
    // holds the sound text the game went on from.
    GameUserManager::Player().coinEarn += 1;
    GameUserManager::SaveUserData([](bool) {});
    GameUserManager::SaveUserData([](bool) {});
    for (const std::string& text : c.keptAside) EXPECT_TRUE(Kept(text)) << text;
    EXPECT_NO_THROW(ProfileFile::Read(engine::FileSystem::Default(), ProfileFile::BackupPath()));
  }
}

// A child read without an id could never be saved before; now it gets one, kept from then on.
TEST_F(ProfileRecoveryTest, AChildWithoutAnIdGetsOneThatTheNextSaveWrites) {
  Json root = TwoChildren();
  root["players"][0]["profileID"] = nullptr;
  root["players"][1].erase("profileID");
  Prepare(Text(root), std::nullopt);
  engine::Prefs::SetString("profileID", "");
  testing_support::LogCapture log;
  GameUserManager::LoadUserProgressData();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "child 0 was read without a profileID"));
  const std::string first = GameUserManager::User()->players->at(0).profileID.value();
  const std::string second = GameUserManager::User()->players->at(1).profileID.value();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(second.size(), 36u);
  EXPECT_NE(first, second);
  EXPECT_EQ(GameUserManager::GetProfileID(), first);

  GameUserManager::Player().coinEarn = 40;
  GameUserManager::SaveUserData([](bool) {});
  engine::Prefs::Save();
  Restart();
  GameUserManager::LoadUserProgressData();
  EXPECT_EQ(GameUserManager::Player().profileID, first);
  EXPECT_EQ(GameUserManager::Player().coinEarn, 40);
  EXPECT_EQ(GameUserManager::User()->players->at(1).profileID, second);
}

TEST_F(ProfileRecoveryTest, CloudChildrenWithANullIdGetOneToo) {
  Prepare(Text(TwoChildren()), std::nullopt);
  GameUserManager::LoadUserProgressData();
  Json cloud = Json::array({Player("id-z", "Zed", 1)});
  cloud[0]["profileID"] = nullptr;
  GameUserManager::ApplyCloudPlayers(cloud);
  EXPECT_EQ(GameUserManager::Player().profileID.value().size(), 36u);
  GameUserManager::Player().coinEarn = 9;
  GameUserManager::SaveUserData([](bool) {});
  EXPECT_EQ(ProfileJson::ReadUserText(ReadFile(File())).players->at(0).coinEarn, 9);
}

// Starts the game in a child process that is killed at its nth file step; false when the start
// ended before that step.
bool KilledAtStep(int step) {
  pid_t child = fork();
  if (child == 0) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    auto files = std::make_shared<testing_support::FailingFileSystem>();
    files->KillAtCall(step);
    engine::FileSystem::Install(files);
    try {
      GameUserManager::LoadUserProgressData();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the start failed at step " << step;
    return false;
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return true;
}

// Kills a start at each of its file steps in turn. Whatever step it dies at, the next start
// finds the child's progress, the damaged copies are still there, and two saves later the
// progress is in both the file and its backup.
TEST_F(ProfileRecoveryTest, AStartKilledAtAnyStepOfARecoveryLosesNothing) {
  const std::string backup = Text(TwoChildren());
  const std::string damaged = "{\"players\":[{\"coinEarn\":";
  struct Case {
    const char* label;
    std::optional<std::string> file;
    std::optional<std::string> backup;
  } cases[] = {
      {"damaged file, sound backup", damaged, backup},
      {"no file, sound backup", std::nullopt, backup},
      {"damaged file, damaged backup", damaged, "[1,"},
  };
  for (const Case& c : cases) {
    int steps = 0;
    for (int step = 1;; ++step) {
      SCOPED_TRACE(std::string(c.label) + ", killed at step " + std::to_string(step));
      Prepare(c.file, c.backup);
      if (!KilledAtStep(step)) break;
      steps = step;

      Restart();
      GameUserManager::LoadUserProgressData();
      for (const std::string& name : FileNames(Folder())) {
        EXPECT_EQ(name.find(".pending-"), std::string::npos) << name;
      }
      if (c.file) {
        EXPECT_TRUE(Kept(*c.file));
      }
      if (!c.backup || *c.backup != backup) {
        EXPECT_TRUE(Kept(*c.backup));
        continue;
      }
      ASSERT_EQ(GameUserManager::Player().playerName, "Bo");
      EXPECT_EQ(GameUserManager::Player().coinEarn, 12);
      GameUserManager::Player().coinEarn += 5;
      GameUserManager::SaveUserData([](bool) {});
      GameUserManager::SaveUserData([](bool) {});
      Restart();
      GameUserManager::LoadUserProgressData();
      EXPECT_EQ(GameUserManager::Player().coinEarn, 17);
      ProfileFile::Contents saved =
          ProfileFile::Read(engine::FileSystem::Default(), ProfileFile::BackupPath());
      EXPECT_EQ(saved.user.players->at(1).coinEarn, 17);
    }
    EXPECT_GT(steps, 5) << c.label << ": the start took fewer file steps than a recovery needs";
  }
}

}  // namespace
