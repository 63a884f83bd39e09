/*
 * Runs the cloud save driver against a fake backend and checks what ends up in the cloud object,
 * the driver's local store and the profile file. A test starts a device on a folder, changes the
 * child and saves, lets frames and clock time go by until a pass is due, and then compares these
 * places and the status text. Request counts show whether a pass read or wrote. The backend can
 * hold or refuse a chosen request, which is how conflicts, time-outs and changes of scene are
 * placed in the middle of a pass.
 */
#include "membership/cloudsave/zov_cloud_save.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "cloud_device.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/file_error.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/cloudsave/zov_cloud_document.h"
#include "membership/membership_runtime.h"
#include "services/player/game_user_manager.h"
#include "services/player/profile_json.h"
#include "support/fake_backend_servers.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "transport_outcome.h"

namespace {

using membership_tests::CloudDevice;
using membership_tests::Finish;
using Json = nlohmann::ordered_json;

constexpr char kBackedUp[] = "Progress is backed up.";
constexpr char kPassFailed[] =
    "Progress is saved on this device. Cloud backup will retry when available.";
constexpr char kOtherWriter[] = "0a0a0a0a-0000-4000-8000-000000000001";

// Two devices of one family sharing the fake backend. Each start of the game on a device is a
// runtime of its own; starting one ends the one before.
class ZovCloudSaveTest : public ::testing::Test {
 protected:
  // The account exists on the backend before a device starts, and parent_ holds a session with a
  // ticket for it. Passing that session to Start gives a device on which the parent is already
  // signed in.
  ZovCloudSaveTest() {
    playFabId_ = servers_.backend().AddAccount("parent@example.com", "secret-1");
    parent_.emplace(PlayFabMembershipAccounts::AccountIdFor(playFabId_),
                    servers_.backend().IssueTicket(playFabId_));
  }
  ~ZovCloudSaveTest() override { device_.reset(); }

  // The old runtime is ended before the new one is built, since the game's state is reached
  // through static calls and two devices cannot have it at once.
  CloudDevice& Start(const testing_support::TempFolder& folder, bool signedIn) {
    device_.reset();
    device_.emplace(servers_, folder.path(), signedIn ? parent_ : std::nullopt);
    return *device_;
  }
  CloudDevice& device() { return *device_; }
  const std::string& ParentId() const { return parent_->AccountId(); }

  // Device A played as a guest (7 coins), then the parent signed in there and the first pass
  // backed the claimed progress up.
  void ClaimOnA() {
    Start(a_, false);
    device().child().coinEarn = 7;
    GameUserManager::SaveUserData([](bool) {});
    device().Frame();
    device().SignIn(*parent_);
    // One frame lets the driver see the new session and switch owners; the first pass is timed
    // from that switch.
    device().Frame();
    ASSERT_TRUE(device().PassWhenDue());
    ASSERT_EQ(ZovCloudSave::Status(), kBackedUp);
  }

  std::optional<std::string> Cloud() { return servers_.backend().Object(playFabId_, "horlune"); }
  ZovCloudDocument CloudDocument() { return ZovCloudDocument::Parse(Cloud()); }
  // Stores text as the game's cloud object, as another device would.
  void WriteCloud(const std::string& text) {
    // This store is separate from the driver's, so the driver learns of the write only by reading
    // the cloud. The read comes first because WriteAsync takes its result as the state the write
    // is based on.
    PlayFabAppCloudSave store = MembershipRuntime::OpenHorluneCloudSave();
    auto read = store.ReadAsync({});
    ASSERT_EQ(Finish(device().test, read).code, "ok");
    ASSERT_EQ(Finish(device().test, store.WriteAsync(read.Result(), text, {})).code, "ok");
  }
  // Counts from the start of the test and includes requests the backend held or refused. Tests
  // that run after a claim therefore take the count first and compare with it later.
  int Calls(const std::string& path) {
    int count = 0;
    for (const auto& request : servers_.backend().Received()) count += request.path == path;
    return count;
  }
  static Json PlayerJson(const PlayerProfile& player) { return ProfileJson::ToJson(player); }
  static Json SavedPlayers(const std::string& profileText) {
    return engine::json::ParseStrict(profileText)["players"];
  }

  // The order matters: the session needs the backend, and device_ comes last so that it is
  // destroyed before the servers and folders it works on.
  testing_support::FakeBackendServers servers_;
  testing_support::TempFolder a_;
  testing_support::TempFolder b_;
  std::string playFabId_;
  std::optional<MembershipParentSession> parent_;
  std::optional<CloudDevice> device_;
};

TEST_F(ZovCloudSaveTest, AGuestDeviceClaimedByAParentBacksItsProgressUp) {
  Start(a_, false);
  const std::string childId = *device().child().profileID;
  device().child().coinEarn = 7;
  GameUserManager::SaveUserData([](bool) {});
  EXPECT_EQ(ZovCloudSave::Status(), "Progress is saved on this device.");
  // Forty seconds is longer than the 30 s between passes, so a timed pass would have shown up.
  device().test.StepSeconds(40.0f);
  EXPECT_EQ(Calls("/Object/GetObjects"), 0) << "no pass while signed out";

  device().SignIn(*parent_);
  device().Frame();
  EXPECT_EQ(device().driver().Local()->Owner(), ParentId());
  EXPECT_EQ(device().LobbyLoads(), 1) << "the lobby is rebuilt for the parent's children";
  EXPECT_EQ(device().child().coinEarn, 7) << "the parent takes the guest's progress";
  const Json file = engine::json::ParseStrict(device().ProfileText());
  EXPECT_EQ(file["zovCloudOwner"], ParentId());
  EXPECT_EQ(file["zovCloudGeneration"], device().driver().Local()->Generation());

  device().test.StepSeconds(1.9f);
  EXPECT_EQ(Calls("/Object/GetObjects"), 0) << "the first pass comes 2 s after the switch";
  // 1.9 s have gone by, so another 0.2 s carries the clock to 2.1 s, just past the due time.
  ASSERT_TRUE(device().PassWhenDue(0.2));
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  const Json players = CloudDocument().Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]["profileID"], childId);
  EXPECT_EQ(players[0]["coinEarn"], 7);
  EXPECT_EQ(CloudDocument().Json(), device().driver().Local()->Document().Json());
}

TEST_F(ZovCloudSaveTest, APristineDeviceTakesTheCloudsChildrenWithoutWriting) {
  ClaimOnA();
  const std::string cloud = *Cloud();
  const int writes = Calls("/Object/SetObjects");

  Start(b_, true);
  device().Frame();
  ASSERT_EQ(device().driver().Local()->Owner(), ParentId());
  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_EQ(Calls("/Object/SetObjects"), writes) << "the cloud already held the result";
  EXPECT_EQ(*Cloud(), cloud);
  // B's store must hold the very text of the cloud object; a merge that rewrote it, even with
  // equal players, would fail here.
  EXPECT_EQ(device().driver().Local()->Document().Json(), cloud);
  const Json players = SavedPlayers(device().ProfileText());
  ASSERT_EQ(players.size(), 1u) << "B's untouched first child does not join";
  EXPECT_EQ(ZovCloudDocument::Canonical(players), ZovCloudDocument::Canonical(CloudDocument().Players()));
  EXPECT_EQ(device().child().coinEarn, 7);
  EXPECT_EQ(device().LobbyLoads(), 2) << "once for the switch, once for the new children";
}

// B's write is based on a read that has gone out of date by the time it lands. The backend then
// refuses it, and the same pass reads again, merges both changes and writes.
TEST_F(ZovCloudSaveTest, AWriteThatMeetsAnotherDevicesWriteReadsAgainAndMerges) {
  ClaimOnA();
  Start(b_, true);
  device().Frame();
  ASSERT_TRUE(device().PassWhenDue());
  const std::string shared = *device().child().profileID;
  device().child().coinEarn = 20;
  GameUserManager::SaveUserData([](bool) {});

  // While B's write is on its way, another device adds a child.
  servers_.backend().HoldNext("/Object/SetObjects");
  const int reads = Calls("/Object/GetObjects");
  // A save brings the next pass to within 5 s, so this advance makes it due.
  device().test.clock().Advance(5.0);
  device().Frame();
  ASSERT_TRUE(device().driver().Busy());
  ASSERT_TRUE(testing_support::StepUntil(device().test,
                                         [&] { return servers_.backend().HeldCount() == 1; }));
  PlayerProfile added(std::string("Zed"), std::string("6"), std::nullopt);
  added.coinEarn = 3;
  // B's write is still held, so the cloud shows the shared child with 7 coins and this list
  // carries that older value. The merge has to take the 20 from B and Zed from here.
  Json players = CloudDocument().Players();
  players.push_back(PlayerJson(added));
  {
    PlayFabAppCloudSave other = MembershipRuntime::OpenHorluneCloudSave();
    auto read = other.ReadAsync({});
    ASSERT_EQ(Finish(device().test, read).code, "ok");
    auto write = other.WriteAsync(read.Result(), CloudDocument().Update(players, kOtherWriter).Json(), {});
    ASSERT_EQ(Finish(device().test, write).code, "ok");
  }
  servers_.backend().ReleaseHeld();
  device().FinishPass();

  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_EQ(Calls("/Object/GetObjects") - reads, 3) << "B's read, the other's read, B's re-read";
  const Json merged = CloudDocument().Players();
  ASSERT_EQ(merged.size(), 2u);
  for (const Json& player : merged) {
    if (player["profileID"] == shared) {
      EXPECT_EQ(player["coinEarn"], 20) << "B's change of its child stays";
    } else {
      EXPECT_EQ(player["playerName"], "Zed") << "the other device's child joins";
    }
  }
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 2);
  EXPECT_EQ(device().child().profileID, shared) << "the selected child stays selected";
  EXPECT_EQ(ZovCloudDocument::Canonical(SavedPlayers(device().ProfileText())),
            ZovCloudDocument::Canonical(merged));
}

TEST_F(ZovCloudSaveTest, ThreeConflictsInOnePassEndItWithTheRetryStatusAndTheNextPassWrites) {
  Start(a_, true);
  device().Frame();
  // Each refusal sends the pass back to read and try again. Three refusals use up its tries, which
  // gives the three reads and three writes counted below.
  for (int i = 0; i < 3; ++i) {
    servers_.backend().RefuseNext("/Object/SetObjects", 400, "EntityProfileVersionMismatch");
  }
  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kPassFailed);
  EXPECT_EQ(Calls("/Object/GetObjects"), 3);
  EXPECT_EQ(Calls("/Object/SetObjects"), 3);
  EXPECT_FALSE(Cloud().has_value());
  EXPECT_FALSE(device().driver().Disabled());

  EXPECT_FALSE(device().PassWhenDue(29.0)) << "the next pass comes 30 s after the last start";
  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_TRUE(Cloud().has_value());
}

// Each request stays within its own time-out, but together they outlast the pass's 35 s.
TEST_F(ZovCloudSaveTest, APassStillWaitingAfter35SecondsIsCancelledAndRetriedLater) {
  Start(a_, true);
  device().Frame();
  auto& backend = servers_.backend();
  struct Hold {
    const char* path;
    float seconds;
  };
  // The waits add up to 14 + 14 + 8 = 36 s. After the first two the pass has used 28 s and is
  // still alive, and the third takes it past 35.
  const Hold holds[] = {
      {"/Authentication/GetEntityToken", 14.0f}, {"/Object/GetObjects", 14.0f},
      {"/Object/SetObjects", 8.0f}};
  for (const Hold& hold : holds) backend.HoldNext(hold.path);
  device().test.clock().Advance(2.0);
  device().Frame();
  ASSERT_TRUE(device().driver().Busy());
  for (const Hold& hold : holds) {
    // The count of calls makes sure the held request is the one for this path and not the one
    // released before it.
    ASSERT_TRUE(testing_support::StepUntil(
        device().test, [&] { return Calls(hold.path) == 1 && backend.HeldCount() == 1; }))
        << hold.path;
    device().test.Step(1, hold.seconds);
    // The first two answers are let through so the pass goes on to its next request; the last
    // stays held until the time limit ends the pass. The address test works because the loop
    // variable refers to the array element itself.
    if (&hold != &holds[2]) backend.ReleaseHeld();
  }
  EXPECT_EQ(ZovCloudSave::Status(), "Progress is saved on this device. We'll retry cloud backup.");
  EXPECT_FALSE(device().driver().Disabled());
  // The next pass was due 30 s after this one started, so it follows at once.
  backend.ReleaseHeld();
  device().FinishPass();
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
}

TEST_F(ZovCloudSaveTest, ACloudSaveRefusedAsTooLargeStopsTimedPassesUntilTheNextSave) {
  testing_support::LogCapture log;
  servers_.backend().SetObjectLimit(100);
  Start(a_, true);
  device().Frame();
  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(),
            "Progress is saved on this device. Cloud backup needs an update.");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Membership] cloud_save_too_large"));
  // The largest double stands for no timed pass, since the clock cannot reach it. The save further
  // down replaces it with a time at most 5 s ahead.
  EXPECT_EQ(device().driver().NextSync(), std::numeric_limits<double>::max());

  const int reads = Calls("/Object/GetObjects");
  device().test.StepSeconds(120.0f);
  EXPECT_EQ(Calls("/Object/GetObjects"), reads);

  GameUserManager::SaveUserData([](bool) {});
  EXPECT_LE(device().driver().NextSync(), device().test.clock().RealSeconds() + 5.0);
  EXPECT_TRUE(device().PassWhenDue(5.0));
  // The limit is still in force, so this checks only that a pass ran, not that it succeeded.
  EXPECT_EQ(Calls("/Object/GetObjects"), reads + 1);
}

TEST_F(ZovCloudSaveTest, AGameStartedDuringTheReadGetsNothingAppliedUnderIt) {
  ClaimOnA();
  PlayerProfile added(std::string("Zed"), std::string("6"), std::nullopt);
  Json players = CloudDocument().Players();
  players.push_back(PlayerJson(added));
  WriteCloud(CloudDocument().Update(players, kOtherWriter).Json());
  // The store and file are captured after the other device's write but before the pass, so they
  // still lack Zed. Equal text afterwards shows that the pass applied nothing.
  const std::string local = device().driver().Local()->Document().Json();
  const std::string file = device().ProfileText();
  const int writes = Calls("/Object/SetObjects");

  servers_.backend().HoldNext("/Object/GetObjects");
  device().test.clock().Advance(30.0);
  device().Frame();
  ASSERT_TRUE(device().driver().Busy());
  ASSERT_TRUE(testing_support::StepUntil(device().test,
                                         [&] { return servers_.backend().HeldCount() == 1; }));
  // The answer is released only after the scene has changed, so the pass meets it outside the
  // lobby and must drop what it read. Zed joins at the pass after the lobby opens again.
  device().OpenGame();
  servers_.backend().ReleaseHeld();
  device().FinishPass();

  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp) << "the earlier pass's status stays";
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 1);
  EXPECT_EQ(device().driver().Local()->Document().Json(), local);
  EXPECT_EQ(device().ProfileText(), file);
  EXPECT_EQ(Calls("/Object/SetObjects"), writes);
  device().test.StepSeconds(60.0f);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 1) << "no pass outside the lobby";

  device().OpenLobby();
  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 2);
}

TEST_F(ZovCloudSaveTest, AnInvalidCloudDocumentBlocksEveryPassAndLeavesTheDeviceAlone) {
  ClaimOnA();
  // The write itself succeeds, so the failure comes from the driver's own reading of the document.
  WriteCloud(R"({"schemaVersion":2,"data":{"players":[]},"revisions":{},"deletedProfiles":[]})");
  const std::string local = device().driver().Local()->Document().Json();
  const std::string file = device().ProfileText();
  const int writes = Calls("/Object/SetObjects");
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(device().PassWhenDue());
    EXPECT_EQ(ZovCloudSave::Status(), kPassFailed);
  }
  EXPECT_FALSE(device().driver().Disabled());
  EXPECT_EQ(device().driver().Local()->Document().Json(), local);
  EXPECT_EQ(device().ProfileText(), file);
  EXPECT_EQ(Calls("/Object/SetObjects"), writes);
}

TEST_F(ZovCloudSaveTest, SigningOutInTheLobbySwitchesToTheGuestAndBackToTheParentsChildren) {
  ClaimOnA();
  const std::string parentsChild = *device().child().profileID;
  const int lobbyLoads = device().LobbyLoads();
  device().SignOut();
  device().Frame();
  EXPECT_EQ(device().driver().Local()->Owner(), "");
  EXPECT_EQ(device().LobbyLoads(), lobbyLoads + 1);
  ASSERT_EQ(GameUserManager::GetPlayerCount(), 1);
  EXPECT_NE(device().child().profileID, parentsChild) << "the guest starts fresh after the claim";
  EXPECT_EQ(device().child().coinEarn, 0);
  EXPECT_EQ(engine::json::ParseStrict(device().ProfileText())["zovCloudOwner"], "");
  const int reads = Calls("/Object/GetObjects");
  device().test.StepSeconds(60.0f);
  EXPECT_EQ(Calls("/Object/GetObjects"), reads) << "nothing syncs while signed out";

  device().SignIn(*parent_);
  device().Frame();
  // The child and its 7 coins are back within one frame, before the pass due 2 s after the switch
  // could read the cloud, so they come from the device's own store.
  EXPECT_EQ(device().child().profileID, parentsChild);
  EXPECT_EQ(device().child().coinEarn, 7);
}

// The cloud remembers the deletion, so a child saved again under the deleted id would be taken for
// deleted at the next merge. The save gives it a new id, and the two children in the cloud at the
// end show that it survives.
TEST_F(ZovCloudSaveTest, AChildDeletedElsewhereAndBroughtBackHereGetsANewIdAndKeepsItsProgress) {
  testing_support::LogCapture log;
  ClaimOnA();
  // A copy, because the pass below replaces the players that child() refers to.
  const PlayerProfile child = device().child();
  // Another device deletes the child and leaves a fresh one.
  Json fresh = Json::array({PlayerJson(PlayerProfile(std::nullopt, std::string("4"), std::nullopt))});
  WriteCloud(CloudDocument().Update(fresh, kOtherWriter).Json());
  ASSERT_TRUE(device().PassWhenDue());
  ASSERT_EQ(GameUserManager::GetPlayerCount(), 1);
  ASSERT_NE(device().child().profileID, child.profileID);

  // Here the child comes back as it was, and is selected and saved.
  GameUserManager::User()->players->push_back(child);
  // Index 1 is the child just appended, after the fresh one at 0.
  GameUserManager::SetProfileID(1);
  GameUserManager::SaveUserData([](bool) {});
  EXPECT_FALSE(device().driver().Disabled());
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 2);
  const PlayerProfile& back = GameUserManager::Player();
  EXPECT_NE(back.profileID, child.profileID);
  EXPECT_EQ(back.coinEarn, 7);
  EXPECT_EQ(back.playerName, child.playerName);
  EXPECT_EQ(GameUserManager::GetProfileID(), back.profileID) << "it stays selected";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Membership] "));
  EXPECT_TRUE(ZovCloudSave::HasDurableCurrentSnapshot());

  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_EQ(CloudDocument().Players().size(), 2u);
}

TEST_F(ZovCloudSaveTest, APassThatChangesNothingWritesNothingAndKeepsTheLobby) {
  ClaimOnA();
  PlayerProfile& child = device().child();
  // These floats and the escaped text must come out of the store and the file unchanged, or the
  // second pass would see a difference and write.
  child.houseList = ItemPositions{{"House_2", {0.1f, -0.0f}}, {"House_1", {1.0f / 3.0f, 16777216.0f}}};
  child.decoList = ItemPositions{{"Tree", {1e-7f, 3.4028235e38f}}};
  child.characterList = std::vector<std::string>{"Dog", "Cat", "é\"\\\n"};
  GameUserManager::SaveUserData([](bool) {});
  ASSERT_TRUE(device().PassWhenDue());
  ASSERT_EQ(ZovCloudSave::Status(), kBackedUp);
  const int writes = Calls("/Object/SetObjects");
  const int lobbyLoads = device().LobbyLoads();
  const std::string file = device().ProfileText();

  ASSERT_TRUE(device().PassWhenDue());
  EXPECT_EQ(ZovCloudSave::Status(), kBackedUp);
  EXPECT_EQ(Calls("/Object/SetObjects"), writes);
  EXPECT_EQ(device().LobbyLoads(), lobbyLoads);
  EXPECT_EQ(device().ProfileText(), file);
}

TEST_F(ZovCloudSaveTest, PausingSavesAndResumingBringsThePassTwoSecondsNear) {
  ClaimOnA();
  device().child().coinEarn = 11;
  // No SaveUserData call is made for the 11 coins; the pause has to store them in both places by
  // itself.
  device().test.runtime().SendApplicationPause(true);
  EXPECT_EQ(SavedPlayers(device().ProfileText())[0]["coinEarn"], 11);
  EXPECT_EQ(device().driver().Local()->Document().Players()[0]["coinEarn"], 11);
  device().test.runtime().SendApplicationPause(false);
  EXPECT_DOUBLE_EQ(device().driver().NextSync(), device().test.clock().RealSeconds() + 2.0);
}

// Without the membership layer the driver still keeps the store, so the progress is ready for
// the first parent who signs in.
TEST(ZovCloudSaveWithoutMembershipTest, TheStoreKeepsEverySaveAndTheFileCarriesItsKeys) {
  testing_support::TempFolder folder;
  std::string child;
  // The first start sets 3 coins and saves; the second runs a new runtime on the same folder and
  // must find the same child and coins without setting anything.
  for (int start = 0; start < 2; ++start) {
    testing_support::TestRuntime test(1234, folder.path());
    GameUserManager::LoadUserProgressData();
    ASSERT_NE(ZovCloudSave::Instance(), nullptr);
    EXPECT_EQ(ZovCloudSave::Status(), "Progress is saved on this device.");
    const ZovCloudLocalStore& store = *ZovCloudSave::Instance()->Local();
    EXPECT_EQ(store.Owner(), "");
    if (start == 0) {
      child = *GameUserManager::Player().profileID;
      GameUserManager::Player().coinEarn = 3;
      GameUserManager::SaveUserData([](bool) {});
    }
    EXPECT_EQ(GameUserManager::Player().profileID, child);
    EXPECT_EQ(GameUserManager::Player().coinEarn, 3);
    EXPECT_EQ(store.Document().Players()[0]["coinEarn"], 3);
    const Json file = engine::json::ParseStrict(
        testing_support::ReadFile(folder.path() / "Player" / "PlayerProfile.json"));
    EXPECT_EQ(file["zovCloudOwner"], "");
    EXPECT_EQ(file["zovCloudGeneration"], store.Generation());
    test.StepSeconds(40.0f);
    EXPECT_FALSE(ZovCloudSave::Instance()->Busy());
  }
}

// A folder where a file's backup goes makes every replace of that file fail.
void BlockReplacing(const std::filesystem::path& file) {
  // A plain backup file would keep the folder from being made, so it goes first. The file inside
  // keeps the folder from being empty, so a simple remove cannot clear it away.
  std::filesystem::remove(file.string() + ".bak");
  testing_support::WriteFile(file.string() + ".bak/blocker", "x");
}

TEST_F(ZovCloudSaveTest, AFailureOfTheStoreStopsTheDriverWithItsStatusWhileTheGameSavesOn) {
  enum class Step { kLoad, kRecord, kSwitch };
  struct Case {
    Step step;
    const char* status;
  } cases[] = {
      {Step::kLoad, "Cloud save needs attention. Your existing device save is preserved."},
      {Step::kRecord, "Progress is saved on this device. Cloud saving is paused."},
      {Step::kSwitch, "Your device saves are preserved. Cloud account switching needs attention."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    testing_support::TempFolder folder;
    const std::filesystem::path store = folder.path() / "OrvaneCloud" / "horlune";
    // The broken writer file has to be there before Start so that the store meets it while
    // loading. The other two cases need a store that has loaded, so their block is set up
    // afterwards.
    if (c.step == Step::kLoad) testing_support::WriteFile(store / "writer.txt", "not-an-id");
    Start(folder, false);
    if (c.step != Step::kLoad) BlockReplacing(store / "active.json");
    if (c.step == Step::kSwitch) {
      device().SignIn(*parent_);
      device().Frame();
      EXPECT_EQ(device().driver().Local()->Owner(), "") << "the store stays with the guest";
      EXPECT_EQ(device().LobbyLoads(), 0);
    }
    device().child().coinEarn = 4;
    // In the kRecord case this save is what meets the blocked file and stops the driver; the other
    // two have failed earlier. In all three the 4 coins must still reach the profile file.
    GameUserManager::SaveUserData([](bool) {});
    EXPECT_TRUE(device().driver().Disabled());
    EXPECT_EQ(ZovCloudSave::Status(), c.status);
    EXPECT_EQ(SavedPlayers(device().ProfileText())[0]["coinEarn"], 4);
    device().test.StepSeconds(40.0f);
    EXPECT_EQ(Calls("/Object/GetObjects"), 0) << "no pass once stopped";
    // The folder goes out of scope at the end of this round, so the device using it has to end
    // first.
    device_.reset();
  }
}

// A profile file that cannot be replaced (a folder stands in its place) fails every write.
TEST_F(ZovCloudSaveTest, AFailedProfileWriteIsDroppedOnlyWhileTheStoreHoldsThePlayers) {
  struct Case {
    const char* label;
    bool storeBroken;
  } cases[] = {{"the store holds them", false}, {"the store could not open", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing_support::TempFolder folder;
    if (c.storeBroken) {
      testing_support::WriteFile(folder.path() / "OrvaneCloud" / "horlune" / "writer.txt", "0a0a");
    }
    Start(folder, false);
    EXPECT_EQ(device().driver().Disabled(), c.storeBroken);
    const std::filesystem::path profile = folder.path() / "Player" / "PlayerProfile.json";
    std::filesystem::remove(profile);
    testing_support::WriteFile(profile / "in-the-way", "x");
    device().child().coinEarn = 9;
    // With the store open, the 9 coins are kept there and the failed write is swallowed. Without
    // it the profile file is the only place for them, so the error has to reach the caller.
    if (c.storeBroken) {
      EXPECT_THROW(GameUserManager::UpdateUserData(), engine::FileError);
    } else {
      EXPECT_NO_THROW(GameUserManager::UpdateUserData());
      EXPECT_EQ(device().driver().Local()->Document().Players()[0]["coinEarn"], 9);
      EXPECT_TRUE(ZovCloudSave::HasDurableCurrentSnapshot());
    }
    device_.reset();
  }
}

}  // namespace
