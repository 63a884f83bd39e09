#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "services/player/game_user.h"
#include "services/player/player_profile.h"
#include "engine/core/clock.h"

namespace {

class PlayerProfileTest : public ::testing::Test {
 protected:
  PlayerProfileTest() {
    clock = std::make_shared<engine::ManualClock>(
        engine::Clock::TimePoint{std::chrono::milliseconds{1767225600000}});
    engine::Clocks::Install(clock);
  }
  ~PlayerProfileTest() override { engine::Clocks::Install(nullptr); }

  std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(PlayerProfileTest, ANewRecordFillsWhatIsMissing) {
  PlayerProfile player(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(player.playerName, "YourName");
  EXPECT_EQ(player.playerAge, "YourAge");
  EXPECT_EQ(player.playerIcon, "Avatar_00");
  EXPECT_EQ(player.buildversion, std::nullopt);
  EXPECT_EQ(player.clockMode, 2);
  EXPECT_EQ(player.clockLevel, 0);
  EXPECT_EQ(player.clockUI, 1);
  EXPECT_EQ(player.coinEarn, 0);
  EXPECT_EQ(player.giftProgress, 0);
  EXPECT_EQ(player.lastUpdated, 1767225600000);
  EXPECT_EQ(player.houseList, ItemPositions{});
  EXPECT_EQ(player.characterList, std::vector<std::string>{});
  PlayerProfile other("Mia", "", "Avatar_05");
  EXPECT_EQ(other.playerAge, "");
  EXPECT_EQ(other.playerIcon, "Avatar_05");
  EXPECT_NE(player.profileID, other.profileID);
}

TEST_F(PlayerProfileTest, EditingKeepsAbsentAgeAndAvatarAsNone) {
  PlayerProfile player("Mia", "6", "Avatar_05");
  clock->Advance(2.0);
  player.editProfile(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(player.playerName, "YourName");
  EXPECT_EQ(player.playerAge, std::nullopt);
  EXPECT_EQ(player.playerIcon, std::nullopt);
  EXPECT_EQ(player.lastUpdated, 1767225602000);
}

TEST_F(PlayerProfileTest, GameUserEditsItsList) {
  GameUser user;
  user.profileCreation("Ann", "5", "Avatar_01");
  user.profileCreation("Bo", "6", "Avatar_02");
  user.profileEdition(1, "Bob", std::nullopt, "Avatar_09");
  EXPECT_EQ(user.getPlayerName(1), "Bob");
  EXPECT_EQ(user.getPlayerAge(1), std::nullopt);
  EXPECT_EQ(user.getPlayerAvatar(1), "Avatar_09");
  user.profileDeletion(0);
  ASSERT_EQ(user.players->size(), 1u);
  user.profileDeletion(0);
  EXPECT_EQ(user.getPlayerName(0), "Bob");
  EXPECT_THROW(user.getPlayerName(1), std::out_of_range);
  EXPECT_THROW(user.profileEdition(-1, "x", "y", "z"), std::out_of_range);
  EXPECT_THROW(GameUser().getPlayerAge(0), std::out_of_range);
}

}  // namespace
