#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/player/game_user_manager.h"
#include "services/player/invalid_data_error.h"
#include "services/player/profile_json.h"
#include "engine/core/clock.h"
#include "engine/core/process_state.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_error.h"
#include "engine/platform/prefs.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::int64_t kStartMs = 1767225600000;  // 2026-01-01T00:00:00Z

// A player object with all fifteen keys, as the file and the cloud hold it.
Json PlayerJson(const std::string& id, const std::string& name, int coins = 0) {
  return engine::json::ParseStrict(
      R"({"playerName":")" + name + R"(","playerAge":"6","playerIcon":"Avatar_01","profileID":")" +
      id + R"(","buildversion":null,"giftProgress":1,"coinEarn":)" + std::to_string(coins) +
      R"(,"houseList":{"House_1":[1.5,2.0]},"decoList":{},"characterList":["Cat"],)"
      R"("vehicleList":[],"clockMode":1,"clockLevel":2,"clockUI":3,"lastUpdated":5})");
}

std::string ProfileText(const std::vector<Json>& players) {
  Json root = Json::object();
  root["firstLogin"] = "2025-05-06T07:08:09.5+02:00";
  root["players"] = players;
  return ProfileJson::Write(root);
}

class PlayerStoreTest : public ::testing::Test {
 protected:
  PlayerStoreTest() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
    clock = std::make_shared<engine::ManualClock>(
        engine::Clock::TimePoint{std::chrono::milliseconds{kStartMs}}, 60);
    engine::Clocks::Install(clock);
  }
  ~PlayerStoreTest() override {
    engine::Clocks::Install(nullptr);
    engine::ProcessState::ResetAll();
  }

  std::filesystem::path Folder() const { return temp.path() / "Player"; }
  std::filesystem::path File() const { return Folder() / "PlayerProfile.json"; }
  std::string FileText() const { return ReadFile(File()); }

  // Three children a, b, c; the stored id picks one of them (or none).
  void LoadThreeChildren(const std::string& storedId) {
    WriteFile(File(), ProfileText({PlayerJson("id-a", "Ann"), PlayerJson("id-b", "Bo"),
                                   PlayerJson("id-c", "Cy")}));
    engine::Prefs::SetString("profileID", storedId);
    GameUserManager::LoadUserProgressData();
  }

  testing_support::TempFolder temp;
  std::shared_ptr<engine::ManualClock> clock;
  testing_support::LogCapture log;
};

TEST_F(PlayerStoreTest, AFirstStartCreatesTheFileWithOneSelectedChild) {
  clock->Advance(0.125);
  GameUserManager::LoadUserProgressData();
  const std::string id = GameUserManager::Player().profileID.value();
  EXPECT_EQ(FileText(),
            R"({"firstLogin":"2026-01-01T01:00:00.125+01:00","players":[{"playerName":"YourName",)"
            R"("playerAge":"4","playerIcon":"Avatar_00","profileID":")" +
                id +
                R"(","buildversion":null,"giftProgress":0,"coinEarn":0,"houseList":{},)"
                R"("decoList":{},"characterList":[],"vehicleList":[],"clockMode":2,)"
                R"("clockLevel":0,"clockUI":1,"lastUpdated":1767225600125}]})");
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 0);
  EXPECT_EQ(GameUserManager::GetProfileID(), id);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Create JSON File"));
  EXPECT_EQ(FileNames(Folder()), std::vector<std::string>{"PlayerProfile.json"});
}

TEST_F(PlayerStoreTest, LoadingSelectsTheChildOfTheStoredId) {
  struct Case {
    const char* stored;
    int index;
    const char* id;
  } cases[] = {{"id-b", 1, "id-b"}, {"id-c", 2, "id-c"}, {"", 0, "id-a"}, {"gone", 0, "id-a"}};
  for (const Case& c : cases) {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
    LoadThreeChildren(c.stored);
    EXPECT_EQ(GameUserManager::selectedProfileIndex(), c.index) << c.stored;
    EXPECT_EQ(GameUserManager::GetProfileID(), c.id) << c.stored;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Load JSON File"));
}

TEST_F(PlayerStoreTest, TwoChildrenWithTheStoredIdSelectTheFirst) {
  WriteFile(File(), ProfileText({PlayerJson("x", "Ann"), PlayerJson("same", "Bo"),
                                 PlayerJson("same", "Cy")}));
  engine::Prefs::SetString("profileID", "same");
  GameUserManager::LoadUserProgressData();
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 1);
  EXPECT_EQ(GameUserManager::Player().playerName, "Bo");
}

TEST_F(PlayerStoreTest, ALoadedFileIsWrittenBackUnchangedWhenNothingChanged) {
  LoadThreeChildren("id-a");
  const std::string before = FileText();
  GameUserManager::UpdateUserData();
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(ReadFile(Folder() / "PlayerProfile.json.bak"), before);
}

TEST_F(PlayerStoreTest, SavingStampsTheSelectedChildAndWritesEveryChild) {
  LoadThreeChildren("id-b");
  clock->Advance(3.0);
  GameUserManager::Player().coinEarn = 40;
  GameUserManager::User()->players->at(0).coinEarn = 7;
  GameUserManager::SaveUserData([](bool) { FAIL() << "the callback is never called"; });
  GameUser saved = ProfileJson::ReadUserText(FileText());
  EXPECT_EQ(saved.players->at(1).coinEarn, 40);
  EXPECT_EQ(saved.players->at(1).lastUpdated, kStartMs + 3000);
  EXPECT_EQ(saved.players->at(0).coinEarn, 7);
  EXPECT_EQ(saved.players->at(0).lastUpdated, 5);
}

TEST_F(PlayerStoreTest, SavingWithAnUnknownIdWritesNothing) {
  LoadThreeChildren("id-b");
  const std::string before = FileText();
  engine::Prefs::SetString("profileID", "gone");
  GameUserManager::Player().coinEarn = 99;
  GameUserManager::UpdateProfileProgress([](bool) {});
  EXPECT_EQ(FileText(), before);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "profileID"));
}

TEST_F(PlayerStoreTest, DeletingRemovesTheChildOfTheStoredIdWhateverTheIndex) {
  LoadThreeChildren("id-b");
  std::vector<std::pair<bool, std::string>> answers;
  auto record = [&](bool success, const std::string& code) { answers.emplace_back(success, code); };
  GameUserManager::DeleteUserData(2, record);
  GameUser saved = ProfileJson::ReadUserText(FileText());
  ASSERT_EQ(saved.players->size(), 2u);
  EXPECT_EQ(saved.players->at(1).profileID, "id-c");
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 1);
  EXPECT_EQ(GameUserManager::GetProfileID(), "id-b");

  const std::string before = FileText();
  GameUserManager::DeleteUserData(0, record);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, ""}, {false, "E1"}}));
}

TEST_F(PlayerStoreTest, AFailedWriteIsRaisedAndLeavesTheFileWhole) {
  LoadThreeChildren("id-a");
  const std::string before = FileText();
  // A folder where the backup goes makes the replace fail after the pending file was written.
  WriteFile(Folder() / "PlayerProfile.json.bak" / "blocker", "x");
  GameUserManager::Player().coinEarn = 1;
  EXPECT_THROW(GameUserManager::SaveUserData([](bool) {}), engine::FileError);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(FileNames(Folder()),
            (std::vector<std::string>{"PlayerProfile.json", "PlayerProfile.json.bak"}));
}

TEST_F(PlayerStoreTest, CloudPlayersAreValidatedWhole) {
  auto players = [](int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(PlayerJson("id-" + std::to_string(i), "P"));
    return list;
  };
  auto changed = [](auto change) {
    Json list = Json::array({PlayerJson("id", "P")});
    change(list[0]);
    return list;
  };
  struct Case {
    const char* label;
    Json players;
    const char* message;  // nullptr: valid
  } cases[] = {
      {"null", Json(), "Invalid cloud profiles"},
      {"object", Json::object(), "Invalid cloud profiles"},
      {"none", players(0), "Invalid cloud profiles"},
      {"one", players(1), nullptr},
      {"32", players(32), nullptr},
      {"33", players(33), "Invalid cloud profiles"},
      {"not an object", Json::array({"x"}), "Unsupported profile fields"},
      {"extra key", changed([](Json& p) { p["extra"] = 1; }), "Unsupported profile fields"},
      {"missing key", changed([](Json& p) { p.erase("clockUI"); }), "Unsupported profile fields"},
      {"other case", changed([](Json& p) {
         p.erase("coinEarn");
         p["CoinEarn"] = 1;
       }),
       "Unsupported profile fields"},
      {"no vehicles", changed([](Json& p) { p["vehicleList"] = nullptr; }),
       "Missing profile progress"},
      {"no houses", changed([](Json& p) { p["houseList"] = nullptr; }), "Missing profile progress"},
      {"null id", changed([](Json& p) { p["profileID"] = nullptr; }), nullptr},
      {"null build", changed([](Json& p) { p["buildversion"] = nullptr; }), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(GameUserManager::ValidateCloudPlayers(c.players));
      continue;
    }
    try {
      GameUserManager::ValidateCloudPlayers(c.players);
      ADD_FAILURE() << "accepted";
    } catch (const InvalidDataError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  Json wrongKind = changed([](Json& p) { p["coinEarn"] = "many"; });
  EXPECT_THROW(GameUserManager::ValidateCloudPlayers(wrongKind), engine::json::JsonError);
}

TEST_F(PlayerStoreTest, ApplyingCloudPlayersKeepsTheSelectedChildWhereverItMoved) {
  LoadThreeChildren("id-b");
  GameUserManager::ApplyCloudPlayers(Json::array(
      {PlayerJson("id-n", "New"), PlayerJson("id-x", "X"), PlayerJson("id-b", "Bo", 8)}));
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 2);
  EXPECT_EQ(GameUserManager::Player().coinEarn, 8);
  GameUser saved = ProfileJson::ReadUserText(FileText());
  ASSERT_EQ(saved.players->size(), 3u);
  EXPECT_EQ(saved.players->at(0).profileID, "id-n");
  EXPECT_EQ(saved.players->at(2).coinEarn, 8);

  GameUserManager::ApplyCloudPlayers(Json::array({PlayerJson("id-z", "Zed")}));
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 0);
  EXPECT_EQ(GameUserManager::GetProfileID(), "id-z");
}

TEST_F(PlayerStoreTest, ApplyingCloudPlayersRecreatesAMissingPlayerFolder) {
  LoadThreeChildren("id-b");
  std::filesystem::remove_all(Folder());
  GameUserManager::ApplyCloudPlayers(Json::array({PlayerJson("id-b", "Bo", 8)}));
  GameUser saved = ProfileJson::ReadUserText(FileText());
  ASSERT_EQ(saved.players->size(), 1u);
  EXPECT_EQ(saved.players->at(0).coinEarn, 8);
}

TEST_F(PlayerStoreTest, InvalidCloudPlayersChangeNothing) {
  LoadThreeChildren("id-b");
  const std::string before = FileText();
  EXPECT_THROW(GameUserManager::ApplyCloudPlayers(Json::array()), InvalidDataError);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 3);
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 1);
  EXPECT_EQ(FileText(), before);
}

TEST_F(PlayerStoreTest, RestoringTakesTheCopyAndKeepsTheIndex) {
  LoadThreeChildren("id-c");
  const std::string copy = ProfileJson::Write(ProfileJson::ToJson(*GameUserManager::User()));
  const std::string file = FileText();
  GameUserManager::User()->players->erase(GameUserManager::User()->players->begin());
  GameUserManager::RestoreUser(copy);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 3);
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 2);
  EXPECT_EQ(GameUserManager::Player().profileID, "id-c");
  EXPECT_EQ(FileText(), file);
}

TEST_F(PlayerStoreTest, NoChildIsSelectedBeforeLoading) {
  EXPECT_EQ(GameUserManager::User(), nullptr);
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), -1);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 0);
  EXPECT_THROW(GameUserManager::Player(), std::out_of_range);
  EXPECT_THROW(GameUserManager::UpdateUserData(), std::logic_error);
}

const char* const kDamagedFiles[] = {
    "",
    "{\"players\":[",
    "null",
    "[]",
    "\"text\"",
    "{}",
    R"({"players":null})",
    R"({"players":[]})",
    R"({"players":[{"coinEarn":"lots"}]})",
    R"({"players":[{"playerName":"A"}],"players":[]})",
    "\xef\xbb\xbf{\"players\":[{\"playerName\":\"\xff\"}]}",
};

TEST_F(PlayerStoreTest, ADamagedFileIsKeptAsideAndTheBackupTakesOver) {
  const std::string backup = ProfileText({PlayerJson("id-a", "Ann"), PlayerJson("id-b", "Bo", 12)});
  for (const char* damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged);
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
    std::filesystem::remove_all(Folder());
    WriteFile(File(), damaged);
    WriteFile(Folder() / "PlayerProfile.json.bak", backup);
    engine::Prefs::SetString("profileID", "id-b");
    testing_support::LogCapture warnings;
    GameUserManager::LoadUserProgressData();
    EXPECT_EQ(ReadFile(Folder() / "PlayerProfile.json.corrupt-20260101T000000Z"), damaged);
    EXPECT_EQ(FileText(), backup);
    EXPECT_EQ(GameUserManager::Player().coinEarn, 12);
    EXPECT_TRUE(warnings.Contains(engine::LogLevel::Warning, "PlayerProfile.json.bak"));
  }
}

TEST_F(PlayerStoreTest, ADamagedFileWithoutASoundBackupStartsAfresh) {
  for (const char* backup : {static_cast<const char*>(nullptr), "{\"players\":[]}"}) {
    SCOPED_TRACE(backup ? backup : "no backup");
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
    std::filesystem::remove_all(Folder());
    WriteFile(File(), "null");
    if (backup) WriteFile(Folder() / "PlayerProfile.json.bak", backup);
    testing_support::LogCapture warnings;
    GameUserManager::LoadUserProgressData();
    EXPECT_EQ(ReadFile(Folder() / "PlayerProfile.json.corrupt-20260101T000000Z"), "null");
    EXPECT_EQ(GameUserManager::Player().playerAge, "4");
    EXPECT_EQ(ProfileJson::ReadUserText(FileText()).players->size(), 1u);
    EXPECT_TRUE(warnings.Contains(engine::LogLevel::Warning, "first start"));
    EXPECT_TRUE(warnings.Contains(engine::LogLevel::Info, "Create JSON File"));
  }
}

TEST_F(PlayerStoreTest, SeveralDamagedFilesInOneSecondAreAllKept) {
  for (const char* damaged : {"one", "two"}) {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
    WriteFile(File(), damaged);
    GameUserManager::LoadUserProgressData();
  }
  EXPECT_EQ(ReadFile(Folder() / "PlayerProfile.json.corrupt-20260101T000000Z"), "one");
  EXPECT_EQ(ReadFile(Folder() / "PlayerProfile.json.corrupt-20260101T000000Z-2"), "two");
}

}  // namespace
