#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/player/local_timestamp.h"
#include "services/player/profile_json.h"
#include "engine/core/clock.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"

namespace {

using engine::json::JsonError;

constexpr char kFixture[] =
    R"({"firstLogin":"2026-03-04T05:06:07.1234567+01:00","players":[)"
    R"({"playerName":"Zoë \"Z\"","playerAge":"7","playerIcon":"Avatar_03",)"
    R"("profileID":"5f0c3a52-8d51-4c6f-9d1e-0b7c2b1f4a11","buildversion":null,)"
    R"("giftProgress":5,"coinEarn":1234,"houseList":{"House_02":[1.5,-3.25],"House_01":[0.1,2.0]},)"
    R"("decoList":{},"characterList":["Cat","Dog"],"vehicleList":[],"clockMode":0,)"
    R"("clockLevel":4,"clockUI":3,"lastUpdated":1767225600123},)"
    R"({"playerName":"花子","playerAge":"","playerIcon":null,)"
    R"("profileID":"0e9d6f3c-1b2a-4c8d-8e7f-6a5b4c3d2e1f","buildversion":"1.2.3",)"
    R"("giftProgress":0,"coinEarn":2147483647,"houseList":null,)"
    R"("decoList":{"Tree":[-100.0,16777216.0,3.4028235e+38]},"characterList":null,)"
    R"("vehicleList":["Bus"],"clockMode":2,"clockLevel":0,"clockUI":1,)"
    R"("lastUpdated":-9223372036854775808}]})";

class ProfileJsonTest : public ::testing::Test {
 protected:
  ProfileJsonTest() {
    clock = std::make_shared<engine::ManualClock>(
        engine::Clock::TimePoint{std::chrono::milliseconds{1767225600250}}, 90);
    engine::Clocks::Install(clock);
  }
  ~ProfileJsonTest() override { engine::Clocks::Install(nullptr); }

  std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(ProfileJsonTest, AProfileFileIsWrittenBackByteForByte) {
  GameUser user = ProfileJson::ReadUserText(kFixture);
  EXPECT_EQ(ProfileJson::Write(ProfileJson::ToJson(user)), kFixture);
  const PlayerProfile& first = user.players->at(0);
  EXPECT_EQ(first.playerName, "Zoë \"Z\"");
  ASSERT_EQ(first.houseList->size(), 2u);
  EXPECT_EQ(first.houseList->at(0).first, "House_02");
  EXPECT_EQ(first.houseList->at(1).second, (std::vector<float>{0.1f, 2.0f}));
  EXPECT_EQ(user.players->at(1).characterList, std::nullopt);
}

TEST_F(ProfileJsonTest, PositionsAreWrittenInOrderAndANameListedTwiceOnce) {
  PlayerProfile player(std::nullopt, std::nullopt, std::nullopt);
  player.houseList = ItemPositions{{"B", {1.0f, 2.0f}}, {"A", {3.0f, 4.0f}}, {"B", {5.0f, 6.0f}}};
  for (int i = 0; i < 50000; ++i) player.decoList->push_back({"D" + std::to_string(i), {0.5f}});
  nlohmann::ordered_json json = ProfileJson::ToJson(player);
  EXPECT_EQ(ProfileJson::Write(json["houseList"]), R"({"B":[5.0,6.0],"A":[3.0,4.0]})");
  ASSERT_EQ(json["decoList"].size(), 50000u);
  EXPECT_EQ(json["decoList"].back(), nlohmann::ordered_json::array({0.5}));
  EXPECT_EQ(ProfileJson::ReadPlayer(engine::json::ParseStrict(ProfileJson::Write(json))).decoList,
            player.decoList);
}

TEST_F(ProfileJsonTest, FirstLoginKeepsItsExactForm) {
  struct Case {
    const char* read;
    const char* written;
  } cases[] = {
      {"2026-03-04T05:06:07+01:00", "2026-03-04T05:06:07+01:00"},
      {"2026-03-04T05:06:07.5-03:30", "2026-03-04T05:06:07.5-03:30"},
      {"2026-03-04T05:06:07.1000000+00:00", "2026-03-04T05:06:07.1+00:00"},
      {"2026-03-04T05:06:07.0000000+00:00", "2026-03-04T05:06:07+00:00"},
      {"2026-03-04T05:06:07.0000001+14:00", "2026-03-04T05:06:07.0000001+14:00"},
      {"2026-03-04T05:06:07.123456789+05:45", "2026-03-04T05:06:07.1234567+05:45"},
      {"2024-02-29T23:59:59.9999999Z", "2024-02-29T23:59:59.9999999Z"},
      {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalTimestamp::Parse(c.read).ToIso(), c.written) << c.read;
  }
}

TEST_F(ProfileJsonTest, FirstLoginRefusesOtherForms) {
  const char* cases[] = {
      "",
      "2026-03-04",
      "2026-03-04 05:06:07+01:00",
      "2026-02-30T00:00:00+00:00",
      "2026-03-04T24:00:00+00:00",
      "2026-03-04T05:60:00+00:00",
      "2026-03-04T05:06:07.+00:00",
      "2026-03-04T05:06:07+1:00",
      "2026-03-04T05:06:07+15:00",
      "2026-03-04T05:06:07+01:00 ",
      "26-03-04T05:06:07+01:00",
  };
  for (const char* text : cases) {
    EXPECT_THROW(LocalTimestamp::Parse(text), JsonError) << text;
  }
}

TEST_F(ProfileJsonTest, NowIsLocalTimeWithItsOffset) {
  EXPECT_EQ(LocalTimestamp::Now().ToIso(), "2026-01-01T01:30:00.25+01:30");
  clock->SetLocalOffsetMinutes(-300);
  EXPECT_EQ(LocalTimestamp::Now().ToIso(), "2025-12-31T19:00:00.25-05:00");
}

TEST_F(ProfileJsonTest, MissingKeysKeepANewRecordsValues) {
  GameUser user = ProfileJson::ReadUserText(R"({"players":[{"playerName":"Ann","extra":1}]})");
  EXPECT_EQ(user.firstLogin.ToIso(), "2026-01-01T01:30:00.25+01:30");
  const PlayerProfile& player = user.players->at(0);
  EXPECT_EQ(player.playerName, "Ann");
  EXPECT_EQ(player.playerAge, "YourAge");
  EXPECT_EQ(player.playerIcon, "Avatar_00");
  EXPECT_EQ(player.profileID->size(), 36u);
  EXPECT_EQ(player.buildversion, std::nullopt);
  EXPECT_EQ(player.clockUI, 1);
  EXPECT_EQ(player.clockMode, 2);
  EXPECT_EQ(player.lastUpdated, 1767225600250);
  EXPECT_EQ(player.houseList, ItemPositions{});
  EXPECT_EQ(player.vehicleList, std::vector<std::string>{});
  EXPECT_FALSE(ProfileJson::ReadUserText(R"({"firstLogin":"2026-03-04T05:06:07Z"})").players);
  EXPECT_FALSE(ProfileJson::ReadUserText(R"({"players":null})").players);
}

TEST_F(ProfileJsonTest, KeysMatchExactlyElseIgnoringCase) {
  PlayerProfile player = ProfileJson::ReadPlayer(engine::json::ParseStrict(
      R"({"COINEARN":5,"coinEarn":7,"PlayerName":"Bo","PROFILEID":null,"houselist":null})"));
  EXPECT_EQ(player.coinEarn, 7);
  EXPECT_EQ(player.playerName, "Bo");
  EXPECT_EQ(player.profileID, std::nullopt);
  EXPECT_EQ(player.houseList, std::nullopt);
}

TEST_F(ProfileJsonTest, NumbersConvertWhenTheyFit) {
  PlayerProfile player = ProfileJson::ReadPlayer(engine::json::ParseStrict(
      R"({"coinEarn":5.0,"clockUI":-2147483648,"lastUpdated":1e15,"houseList":{"H":[1,-2]}})"));
  EXPECT_EQ(player.coinEarn, 5);
  EXPECT_EQ(player.clockUI, INT32_MIN);
  EXPECT_EQ(player.lastUpdated, 1000000000000000);
  EXPECT_EQ(player.houseList->at(0).second, (std::vector<float>{1.0f, -2.0f}));
}

TEST_F(ProfileJsonTest, ValuesOfTheWrongKindAreErrorsNamingTheField) {
  struct Case {
    const char* player;
    const char* field;
  } cases[] = {
      {R"({"coinEarn":"5"})", "coinEarn"},
      {R"({"coinEarn":1.5})", "coinEarn"},
      {R"({"coinEarn":2147483648})", "coinEarn"},
      {R"({"coinEarn":null})", "coinEarn"},
      {R"({"lastUpdated":9223372036854775808})", "lastUpdated"},
      {R"({"playerName":5})", "playerName"},
      {R"({"houseList":[]})", "houseList"},
      {R"({"houseList":{"H":"x"}})", "houseList"},
      {R"({"houseList":{"H":[null]}})", "houseList"},
      {R"({"decoList":{"H":[1e39]}})", "decoList"},
      {R"({"characterList":[1]})", "characterList"},
      {R"({"vehicleList":"Bus"})", "vehicleList"},
  };
  for (const Case& c : cases) {
    try {
      ProfileJson::ReadPlayer(engine::json::ParseStrict(c.player));
      ADD_FAILURE() << c.player;
    } catch (const JsonError& error) {
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(ProfileJson::ReadUserText(R"({"firstLogin":5})"), JsonError);
  EXPECT_THROW(ProfileJson::ReadUserText(R"({"players":{}})"), JsonError);
  EXPECT_THROW(ProfileJson::ReadUserText(R"({"players":[null]})"), JsonError);
  EXPECT_THROW(ProfileJson::ReadUserText("null"), JsonError);
}

}  // namespace
