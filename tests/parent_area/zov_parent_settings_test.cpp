#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/render/canvas.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "parent_area/zov_parent_children.h"
#include "parent_area/zov_parent_options.h"
#include "services/language/language_catalog.h"
#include "zov_binding_fixture.h"

namespace parent_area_tests {
namespace {

TEST_F(ZovBindingTest, WithoutTheRuntimeTheOpenersDeclineAndNothingIsBuilt) {
  Start(/*configured=*/false);
  EXPECT_EQ(ZovParentSettings::Instance(), nullptr);
  EXPECT_FALSE(ZovParentSettings::OpenAlreadyGated());
  EXPECT_FALSE(ZovParentSettings::OpenProfiles());
  EXPECT_FALSE(ParentAreaHooks::OpenAlreadyGated());
  EXPECT_FALSE(ZovParentSettings::IsOpen());
  EXPECT_EQ(engine::GameObject::Find("PellmoorParentArea"), nullptr);
}

TEST_F(ZovBindingTest, TheAreaIsBuiltOnceTheAppRootExistsAndBlocksTheGameWhileShown) {
  Start();
  ASSERT_NE(ZovParentSettings::Instance(), nullptr);
  ASSERT_NE(Binding().area(), nullptr);  // nobody opened it yet
  EXPECT_FALSE(Binding().area()->IsOpen());
  ASSERT_TRUE(OpenSettings());
  EXPECT_EQ(View().Page(), ParentSettingsPage::Settings);
  ASSERT_NE(Binding().blocker(), nullptr);
  EXPECT_TRUE(Binding().blocker()->activeSelf());
  EXPECT_EQ(Binding().blocker()->GetComponent<engine::Canvas>()->sortingOrder(),
            ZovParentSettings::kBlockerOrder);
  EXPECT_TRUE(ZovParentSettings::IsOpen());
  Send("close");
  EXPECT_FALSE(Binding().area()->IsOpen());
  EXPECT_FALSE(Binding().blocker()->activeSelf());
  EXPECT_EQ(loads, 0);  // no language change, no reload
}

TEST_F(ZovBindingTest, TheSceneReloadsOnceOnlyWhenTheLanguageChanged) {
  Start();
  const auto& languages = ZovParentOptions::Languages();
  ASSERT_TRUE(OpenSettings());
  Send("language", languages[1]);
  Send("language", languages[0]);  // and back
  Send("close");
  test().Step(2);
  EXPECT_EQ(loads, 0);

  ASSERT_TRUE(OpenSettings());
  Send("language", languages[1]);
  EXPECT_EQ(engine::Prefs::GetInt(LanguageCatalog::kLanguagePref), 1);
  EXPECT_EQ(View().Page(), ParentSettingsPage::Settings);
  Send("close");
  test().Step(2);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainScene");
}

TEST_F(ZovBindingTest, OptionRowsFollowTheSelectedPlayer) {
  Start();
  auto difficulty = Binding().options().difficulty();
  auto clockMode = Binding().options().clockMode();
  EXPECT_EQ(difficulty->Options,
            (std::vector<std::string>{"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}));
  EXPECT_EQ(difficulty->Descriptions[0], "Whole hours only");
  GameUserManager::Player().clockMode = 7;
  GameUserManager::Player().clockLevel = -3;
  EXPECT_EQ(clockMode->Selected(), 2);  // a stored mode past the list shows the last one
  EXPECT_EQ(difficulty->Selected(), 0);
  ASSERT_TRUE(OpenSettings());
  Send("choice:0", "3");
  Send("choice:1", "0");
  EXPECT_EQ(GameUserManager::Player().clockLevel, 3);
  EXPECT_EQ(GameUserManager::Player().clockMode, 0);
}

TEST(ZovParentOptionsTest, DescriptionsInSentenceCaseForLatinLanguages) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"WHOLE HOURS ONLY", "Whole hours only"},
      {"ÉVERY MINUTE", "Évery minute"},
      {"heures pile", "Heures pile"},
      {"ÑANDÚ ŒUVRE", "Ñandú œuvre"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZovParentOptions::UpperFirstLatin(ZovParentOptions::LowerLatin(c.in)), c.out) << c.in;
}

PlayerProfile Player(std::optional<std::string> name, std::string age, std::string icon,
                     int coins = 0, std::string id = "") {
  PlayerProfile player(std::move(name), std::move(age), std::move(icon));
  player.coinEarn = coins;
  if (!id.empty()) player.profileID = id;
  return player;
}

TEST(ZovParentChildrenTest, OlderPlayersAreOfferedAsTheSharedListTakesThem) {
  std::vector<PlayerProfile> players = {
      Player(std::nullopt, "5", "Avatar_07", 12),            // unnamed with coins: Child 1
      Player(std::string("YourName"), "0", "Avatar_03", 3),  // unnamed with coins: Child 2, no age
      Player(std::string("  "), "7", "Avatar_00"),           // unnamed and untouched: left out
      Player(std::string("  Mia "), "19", "Avatar_-6"),      // named, age out of range
      Player(std::string("Leo"), "7", "Robot", 0, "not-a-guid"),
      Player(std::string("Ana"), "18", "Avatar_04"),
  };
  auto children = ZovParentChildren::LegacyChildren(players);
  ASSERT_EQ(children.size(), 4u);
  const struct {
    const char* name;
    int age;
    bool hasAge;
    int avatar;
    std::size_t from;
  } expected[] = {{"Child 1", 5, true, 2, 0},
                  {"Child 2", 0, false, 3, 1},
                  {"Mia", 0, false, 1, 3},
                  {"Ana", 18, true, 4, 5}};
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(children[i]->name, expected[i].name);
    EXPECT_EQ(children[i]->age, expected[i].age);
    EXPECT_EQ(children[i]->hasAge, expected[i].hasAge);
    EXPECT_EQ(children[i]->avatar, expected[i].avatar);
    EXPECT_EQ(children[i]->id,
              MembershipLegacyProfileAdapter::SharedId(*players[expected[i].from].profileID));
  }
  std::vector<PlayerProfile> many(30, Player(std::string("Kid"), "6", "Avatar_01"));
  EXPECT_EQ(ZovParentChildren::LegacyChildren(many).size(), ZovParentChildren::kMaxLegacyChildren);
}

TEST_F(ZovBindingTest, ASelectedChildBecomesTheGamesPlayerAndIsReusedNextTime) {
  Start();
  int before = GameUserManager::GetPlayerCount();
  ParentChildProfile child{.id = "profile_0123456789abcdef0123456789abcdef",
                           .name = "Lina",
                           .age = 6,
                           .avatar = 2,
                           .hasAge = true};
  ZovParentChildren::SelectChild(child);
  ASSERT_EQ(GameUserManager::GetPlayerCount(), before + 1);
  PlayerProfile& player = GameUserManager::Player();
  EXPECT_EQ(player.profileID, "01234567-89ab-cdef-0123-456789abcdef");
  EXPECT_EQ(player.playerName, "Lina");
  EXPECT_EQ(player.playerAge, "6");
  EXPECT_EQ(player.playerIcon, "Avatar_02");
  child.name = "Lina B";
  child.hasAge = false;
  child.age = 0;
  ZovParentChildren::SelectChild(child);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), before + 1);
  EXPECT_EQ(GameUserManager::Player().playerName, "Lina B");
  EXPECT_EQ(GameUserManager::Player().playerAge, "");
  child.id = "child-1";
  EXPECT_THROW(ZovParentChildren::SelectChild(child), MembershipException);
}

TEST_F(ZovBindingTest, ADeletionThatTakesEveryPlayerLeavesOneFreshDefault) {
  Start();
  ParentChildProfile lina{.id = "profile_0123456789abcdef0123456789abcdef",
                          .name = "Lina",
                          .age = 6,
                          .avatar = 2,
                          .hasAge = true};
  ParentChildProfile tom{.id = "profile_fedcba9876543210fedcba9876543210",
                         .name = "Tom",
                         .age = 0,
                         .avatar = 1,
                         .hasAge = false};
  ZovParentChildren::SelectChild(lina);
  ZovParentChildren::SelectChild(tom);
  auto& players = *GameUserManager::User()->players;
  std::erase_if(players, [](const PlayerProfile& p) {
    return p.playerName != "Lina" && p.playerName != "Tom";
  });
  ZovParentChildren::RemovePlayersOf({lina, tom});
  ASSERT_EQ(GameUserManager::GetPlayerCount(), 1);
  EXPECT_EQ(GameUserManager::Player().playerName, "YourName");
  EXPECT_EQ(GameUserManager::Player().playerAge, "4");
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 0);
}

}  // namespace
}  // namespace parent_area_tests

namespace parent_area_tests {
namespace {

TEST_F(ZovBindingTest, AnOwedFirstChildIsAskedForInTheLobbyUntilItIsPutOff) {
  Start();
  backend().AddAccount("parent@example.com", "secret-1");
  ASSERT_EQ(Run(MembershipRuntime::SignInWithEmailAsync("parent@example.com", "secret-1", {})).code,
            "ok");
  MembershipFirstProfileCheckpoint::Require();
  ASSERT_TRUE(Until([this] { return View().IsVisible() && View().form().shown(); }));
  EXPECT_EQ(View().Page(), ParentSettingsPage::FirstProfile);
  EXPECT_TRUE(ZovParentSettings::IsOpen());
  EXPECT_TRUE(Binding().blocker()->activeSelf());
  Send("skip-first-profile");
  ASSERT_TRUE(Until([this] { return !View().IsVisible(); }));
  EXPECT_FALSE(Binding().blocker()->activeSelf());
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  test().StepSeconds(40);  // put off: not asked again in this run
  EXPECT_FALSE(View().IsVisible());
  EXPECT_FALSE(ZovParentSettings::IsOpen());
}

}  // namespace
}  // namespace parent_area_tests
