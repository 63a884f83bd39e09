#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "engine/async/task.h"
#include "membership/profiles/membership_legacy_profile_adapter.h"
#include "membership/transport/membership_exception.h"
#include "profile_samples.h"
#include "support/log_capture.h"

namespace {

using membership_tests::Child;
using Adapter = MembershipLegacyProfileAdapter;

std::string CodeOf(const std::function<void()>& step) {
  try {
    step();
    return "ok";
  } catch (const MembershipException& failure) {
    return failure.Code();
  }
}

TEST(MembershipLegacyProfileAdapterIds, SharedAndGameIdsRoundTrip) {
  const std::string shared = "profile_0f8fad5bd9cb469fa16570867728950e";
  const std::string forms[] = {
      "0F8FAD5B-D9CB-469F-A165-70867728950E",
      " 0f8fad5bd9cb469fa16570867728950e\n",
      "{0f8fad5b-d9cb-469f-a165-70867728950e}",
      "(0F8FAD5B-D9CB-469F-A165-70867728950E)",
      "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}",
  };
  for (const auto& form : forms) EXPECT_EQ(Adapter::SharedId(form), shared) << form;
  EXPECT_EQ(Adapter::GameId(shared), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(Adapter::GameId("profile_0F8FAD5BD9CB469FA16570867728950E"),
            "0f8fad5b-d9cb-469f-a165-70867728950e");

  const std::optional<std::string> badShared[] = {
      "PROFILE_0f8fad5bd9cb469fa16570867728950e", "profile_0f8fad5bd9cb469fa16570867728950",
      "profile_0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt};
  for (const auto& id : badShared)
    EXPECT_EQ(CodeOf([&] { Adapter::GameId(id); }), "profiles_invalid") << id.value_or("absent");
  const std::string badLegacy[] = {"", "0f8fad5b-d9cb-469f-a165-70867728950", "not a guid",
                                   "0f8fad5bd9cb469fa16570867728950g"};
  for (const auto& id : badLegacy)
    EXPECT_EQ(CodeOf([&] { Adapter::SharedId(id); }), "profiles_invalid") << id;
}

class MembershipLegacyProfileAdapterTest : public membership_tests::CloudFixture {
 protected:
  Adapter Make(std::string app = "horlune") {
    return Adapter(store_, std::move(app), [this](engine::CancellationToken) {
      ++reads_;
      if (failure_) return engine::FromException<Adapter::OldPlayers>(failure_);
      return engine::FromResult(old_);
    });
  }
  ParentProfileCollection Load(Adapter& adapter) {
    auto task = adapter.LoadAsync({});
    EXPECT_EQ(Run(task).code, "ok");
    return task.Result();
  }
  int Writes() { return Calls("/Object/SetObjects"); }

  std::shared_ptr<MembershipParentProfileStore> store_ =
      std::make_shared<MembershipParentProfileStore>([this] { return Open(); });
  Adapter::OldPlayers old_;
  std::exception_ptr failure_;
  int reads_ = 0;
};

TEST_F(MembershipLegacyProfileAdapterTest, TheMarkerIsTrimmedAndLowered) {
  EXPECT_EQ(Make("  HorLune ").App(), "horlune");
  for (const std::string& bad :
       std::vector<std::string>{"2clocks", "hor-lune", std::string(41, 'a'), ""})
    EXPECT_THROW(Make(bad), std::invalid_argument) << bad;
}

TEST_F(MembershipLegacyProfileAdapterTest, TwentyFiveOldPlayersGiveTwentySeedsOnce) {
  old_.emplace();
  for (int i = 1; i <= 25; ++i) old_->push_back(Child(i, " Player " + std::to_string(i) + " "));
  testing_support::LogCapture log;
  Adapter adapter = Make();
  ParentProfileCollection list = Load(adapter);
  ASSERT_EQ(list.profiles.size(), 20u);
  EXPECT_EQ(list.profiles[0].name, "Player 1");
  EXPECT_EQ(list.importedApps, std::vector<std::string>{"horlune"});
  EXPECT_TRUE(log.Contains("[Membership] old profiles not imported: 5 of 25"));

  int writes = Writes();
  Load(adapter);
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(Writes(), writes);
}

TEST_F(MembershipLegacyProfileAdapterTest, BrokenAndRepeatedPlayersAreLeftOutAndStoredOnesWin) {
  StoreProfiles(ParentProfileCollection{2, {Child(1, "Stored")}, {}}.ToJson());
  old_ = {Child(1, "Old"), std::nullopt, Child(2, "Bad\nName"), Child(3), Child(3, "Twin")};
  Adapter adapter = Make();
  ParentProfileCollection list = Load(adapter);
  ASSERT_EQ(list.profiles.size(), 2u);
  EXPECT_EQ(list.profiles[0].name, "Stored");
  EXPECT_EQ(list.profiles[1].id, Child(3).id);
}

TEST_F(MembershipLegacyProfileAdapterTest, AReaderFailureEitherStopsTheLoadOrImportsNothing) {
  failure_ = std::make_exception_ptr(MembershipException("sign_in_required", 0));
  Adapter adapter = Make();
  EXPECT_EQ(Run(adapter.LoadAsync({})).code, "sign_in_required");
  EXPECT_EQ(Writes(), 0);

  failure_ = std::make_exception_ptr(std::logic_error("players file damaged"));
  testing_support::LogCapture log;
  ParentProfileCollection list = Load(adapter);
  EXPECT_TRUE(list.profiles.empty());
  EXPECT_EQ(list.importedApps, std::vector<std::string>{"horlune"});
  EXPECT_TRUE(log.Contains("[Membership] old profiles unreadable, not imported: std::logic_error"));
}

TEST_F(MembershipLegacyProfileAdapterTest, CreateImportsFirstButUpdateAndDeleteNever) {
  old_ = {Child(1), Child(2)};
  Adapter adapter = Make();
  ASSERT_EQ(Run(adapter.UpdateAsync(Child(1), {})).code, "profile_not_found");
  ASSERT_EQ(Run(adapter.DeleteAsync(Child(1).id, {})).code, "profile_not_found");
  EXPECT_EQ(reads_, 0);
  ASSERT_EQ(Run(adapter.CreateAsync(Child(5), {})).code, "ok");
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(StoredProfiles(),
            (ParentProfileCollection{2, {Child(1), Child(2), Child(5)}, {"horlune"}}.ToJson()));
}

}  // namespace
