/*
 * Checks that players survive the trip from PlayerProfile to JSON, into a ZovCloudDocument and
 * back, and which documents ZovCloudSave counts as pristine. The helpers build profiles and turn
 * them into the JSON list from which a document is created. Comparisons are made on canonical or
 * document text, so a value that comes back slightly altered shows up as a difference.
 */
#include "membership/cloudsave/zov_cloud_players.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "membership/cloudsave/zov_cloud_save.h"
#include "services/player/game_user_manager.h"
#include "services/player/profile_json.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr char kWriter[] = "0a0a0a0a-0000-4000-8000-000000000001";

PlayerProfile Fresh() {
  return PlayerProfile(std::nullopt, std::string("4"), std::nullopt);
}

Json ListOf(const std::vector<PlayerProfile>& players) {
  Json list = Json::array();
  for (const PlayerProfile& player : players) list.push_back(ProfileJson::ToJson(player));
  return list;
}

std::vector<PlayerProfile> Tricky() {
  std::vector<PlayerProfile> players;
  players.push_back(Fresh());
  PlayerProfile city(std::string("Zoë \"Z\" \\ \u2028"), std::nullopt, std::string("Avatar_07"));
  // House_9 appears twice, so a conversion keyed by name would lose an entry. The numbers try
  // float text: 0.1f and a third have no exact binary form, -0.0f has a sign that is easily lost,
  // and 16777216 is 2 to the 24th, beyond which floats skip whole numbers.
  city.houseList = ItemPositions{{"House_9", {0.1f, -0.0f}},
                                 {"House_1", {1.0f / 3.0f, 16777216.0f}},
                                 {"House_9", {-123.456f, 2.0f}}};
  city.decoList = ItemPositions{{"Tree", {1e-7f, std::numeric_limits<float>::max()}},
                                {"Rock", {std::numeric_limits<float>::denorm_min(), -1e30f}}};
  city.characterList = std::vector<std::string>{"Dog", "Cat", "\t\n\x01"};
  city.vehicleList = std::vector<std::string>{};
  city.buildversion = "1.2.3";
  city.coinEarn = std::numeric_limits<std::int32_t>::min();
  city.giftProgress = 5;
  // This is 2 to the 63rd minus 1; a passage through a double, exact only up to 2 to the 53rd,
  // would change it.
  city.lastUpdated = std::numeric_limits<std::int64_t>::max();
  players.push_back(city);
  return players;
}

// The game's children turned to JSON, through the cloud document and back, come out as the
// same canonical text; so do they through the profile file. A pass that changes nothing can
// then never see a change.
TEST(ZovCloudPlayersTest, ThePlayerJsonRoundTripIsCanonicallyStable) {
  const std::vector<PlayerProfile> players = Tricky();
  const Json first = ListOf(players);
  const std::string canonical = ZovCloudDocument::Canonical(first);

  const ZovCloudDocument document = ZovCloudDocument::Create(first, kWriter);
  const ZovCloudDocument stored = ZovCloudDocument::Parse(document.Json());
  std::vector<PlayerProfile> fromCloud;
  for (const Json& player : stored.Players()) fromCloud.push_back(ProfileJson::ReadPlayer(player));
  EXPECT_EQ(ZovCloudDocument::Canonical(ListOf(fromCloud)), canonical);
  // The same players and writer must give the same text, so a document can be compared byte for
  // byte with the one it came from.
  EXPECT_EQ(ZovCloudDocument::Create(ListOf(fromCloud), kWriter).Json(), document.Json());

  GameUser user;
  user.players = players;
  const GameUser fromFile = ProfileJson::ReadUserText(ProfileJson::Write(ProfileJson::ToJson(user)));
  EXPECT_EQ(ZovCloudDocument::Canonical(ListOf(*fromFile.players)), canonical);
}

TEST(ZovCloudPlayersTest, OnlyAnUntouchedFirstChildIsPristine) {
  struct Case {
    const char* label;
    std::vector<PlayerProfile> players;
    bool deleteAnother;
    bool pristine;
  };
  PlayerProfile named = Fresh();
  named.playerName = "Ann";
  PlayerProfile coins = Fresh();
  coins.coinEarn = 1;
  PlayerProfile stamped = Fresh();
  stamped.lastUpdated = 5;
  stamped.buildversion = "2.0";
  const Case cases[] = {
      {"a fresh child", {Fresh()}, false, true},
      {"another id, time and build", {stamped}, false, true},
      {"a name", {named}, false, false},
      {"a coin", {coins}, false, false},
      {"two fresh children", {Fresh(), Fresh()}, false, false},
      {"a deleted child", {Fresh()}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZovCloudDocument document = ZovCloudDocument::Create(ListOf(c.players), kWriter);
    if (c.deleteAnother) {
      // The extra child is created and then left out of the update, so the list again holds one
      // fresh child and only the record of the deletion differs.
      std::vector<PlayerProfile> more = c.players;
      more.push_back(Fresh());
      document = ZovCloudDocument::Create(ListOf(more), kWriter).Update(ListOf(c.players), kWriter);
    }
    EXPECT_EQ(ZovCloudSave::IsPristine(document), c.pristine);
  }
}

}  // namespace
