#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud_fixture.h"
#include "membership/profiles/membership_parent_profile_store.h"
#include "membership/transport/membership_exception.h"
#include "profile_samples.h"

namespace {

using membership_tests::Child;

std::string CodeOf(const std::function<void()>& step) {
  try {
    step();
    return "ok";
  } catch (const MembershipException& failure) {
    return failure.Code();
  }
}

std::string ListJson(const std::vector<ParentChildProfile>& profiles,
                     const std::vector<std::string>& markers = {}) {
  ParentProfileCollection list;
  list.profiles = profiles;
  list.importedApps = markers;
  return list.ToJson();
}

// A value of another app's key, `levels` objects deep.
std::string Nested(int levels) {
  std::string text = "1";
  for (int i = 0; i < levels; ++i) text = R"({"x":)" + text + "}";
  return text;
}

class MembershipParentProfileStoreTest : public membership_tests::CloudFixture {
 protected:
  ParentProfileCollection Load() {
    auto task = store_.LoadAsync({});
    EXPECT_EQ(Run(task).code, "ok");
    return task.Result();
  }
  int Writes() { return Calls("/Object/SetObjects"); }

  MembershipParentProfileStore store_{[this] { return Open(); }};
};

TEST(ParentProfileCollectionTest, WritesTheThreeKeysCompactlyInOrder) {
  ParentChildProfile child = Child(1, "Ada", 7);
  EXPECT_EQ(ListJson({child}, {"horlune"}),
            R"({"schemaVersion":2,"profiles":[{"id":")" + child.id +
                R"(","name":"Ada","age":7,"avatar":1,"hasAge":true}],"importedApps":["horlune"]})");
  EXPECT_EQ(ParentProfileCollection::Empty().ToJson(),
            R"({"schemaVersion":2,"profiles":[],"importedApps":[]})");
  EXPECT_EQ(CodeOf([] { ListJson({Child(1, "Bad \xFF byte")}); }), "profiles_invalid");
}

TEST(ParentProfileCollectionTest, ReadsMigratesAndRefusesStoredText) {
  const std::string id = Child(1).id;
  struct Case {
    std::string json;
    std::string code;
  };
  const Case cases[] = {
      {R"({"schemaVersion":1,"profiles":[{"id":")" + id + R"(","name":"Bo","age":4,"avatar":3},
         {"id":")" +
           Child(2).id + R"(","name":"Cy","age":0,"hasAge":true}]})",
       "ok"},
      {R"({"schemaVersion":1,"profiles":[]})", "ok"},
      {R"({"schemaVersion":1})", "profiles_invalid"},
      {R"({"schemaVersion":3,"profiles":[]})", "profiles_invalid"},
      {R"({"profiles":[]})", "profiles_invalid"},
      {R"({"schemaVersion":2})", "profiles_invalid"},
      {R"({"schemaVersion":2,"profiles":[null]})", "profiles_invalid"},
      {R"({"schemaVersion":2,"profiles":[{"name":"No id"}]})", "profiles_invalid"},
      {R"({"schemaVersion":2,"profiles":[],"importedApps":["a"],"importedApps":["b"]})",
       "profiles_invalid"},
      {R"({"schemaVersion":"2","profiles":[]})", "profiles_invalid"},
      {R"({"schemaVersion":2,"profiles":[],"theme":"dark"})", "ok"},
      // Another app's keys are skipped however deep they go, up to the reader's own limit.
      {R"({"schemaVersion":2,"profiles":[],"theme":)" + Nested(8) + "}", "ok"},
      {R"({"schemaVersion":2,"profiles":[{"id":")" + id + R"(","name":"Bo","age":4,"avatar":1,)" +
           R"("hasAge":true,"pets":)" + Nested(40) + "}]}",
       "ok"},
      {R"({"schemaVersion":2,"profiles":[],"theme":)" + Nested(70) + "}", "profiles_invalid"},
      {"[]", "cloud_save_invalid"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodeOf([&] { ParentProfileCollection::FromJson(c.json); }), c.code) << c.json;

  auto migrated = ParentProfileCollection::FromJson(cases[0].json);
  EXPECT_EQ(migrated.schemaVersion, 2);
  ASSERT_EQ(migrated.profiles.size(), 2u);
  EXPECT_EQ(migrated.profiles[0].avatar, 0);
  EXPECT_TRUE(migrated.profiles[0].hasAge);
  EXPECT_FALSE(migrated.profiles[1].hasAge);
  EXPECT_TRUE(migrated.importedApps.empty());
}

TEST(ParentProfileCollectionTest, ValidationRulesForChildrenAndMarkers) {
  auto with = [](auto change) {
    ParentProfileCollection list;
    list.profiles = {Child(1), Child(2)};
    list.importedApps = {"horlune"};
    change(list);
    return CodeOf([&] { ParentProfileCollection::Validate(list); });
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  std::string fortyEmoji, fortyOneEmoji;
  for (int i = 0; i < 40; ++i) fortyEmoji += emoji;
  fortyOneEmoji = fortyEmoji + emoji;
  struct Case {
    const char* what;
    std::function<void(ParentProfileCollection&)> change;
    std::string code;
  };
  const Case cases[] = {
      {"valid", [](auto&) {}, "ok"},
      {"80 units and outer spaces",
       [](auto& l) { l.profiles[0].name = "  " + std::string(80, 'a') + " "; }, "ok"},
      {"81 units", [](auto& l) { l.profiles[0].name = std::string(81, 'a'); }, "profiles_invalid"},
      {"40 emoji", [&](auto& l) { l.profiles[0].name = fortyEmoji; }, "ok"},
      {"41 emoji", [&](auto& l) { l.profiles[0].name = fortyOneEmoji; }, "profiles_invalid"},
      {"line break", [](auto& l) { l.profiles[0].name = "Ada\nLee"; }, "profiles_invalid"},
      {"lone surrogate", [](auto& l) { l.profiles[0].name = "Ada\xED\xA0\x80"; },
       "profiles_invalid"},
      {"blank", [](auto& l) { l.profiles[0].name = " \t"; }, "profiles_invalid"},
      {"age without flag",
       [](auto& l) {
         l.profiles[0].age = 5;
         l.profiles[0].hasAge = false;
       },
       "profiles_invalid"},
      {"age 0 with flag",
       [](auto& l) {
         l.profiles[0].age = 0;
         l.profiles[0].hasAge = true;
       },
       "ok"},
      {"age 19",
       [](auto& l) {
         l.profiles[0].age = 19;
         l.profiles[0].hasAge = true;
       },
       "profiles_invalid"},
      {"avatar 5", [](auto& l) { l.profiles[0].avatar = 5; }, "profiles_invalid"},
      {"avatar -1", [](auto& l) { l.profiles[0].avatar = -1; }, "profiles_invalid"},
      {"upper-case id", [](auto& l) { l.profiles[0].id = "profile_" + std::string(32, 'A'); },
       "profiles_invalid"},
      {"id with line feed", [](auto& l) { l.profiles[0].id += "\n"; }, "profiles_invalid"},
      {"repeated id", [](auto& l) { l.profiles[1].id = l.profiles[0].id; }, "profiles_invalid"},
      {"marker equal to an id", [](auto& l) { l.importedApps.push_back(l.profiles[0].id); },
       "profiles_invalid"},
      {"repeated marker", [](auto& l) { l.importedApps.push_back("horlune"); }, "profiles_invalid"},
      {"marker with a digit first", [](auto& l) { l.importedApps = {"2clocks"}; },
       "profiles_invalid"},
      {"21 children",
       [](auto& l) {
         for (int i = 3; i <= 21; ++i) l.profiles.push_back(Child(i));
       },
       "profiles_invalid"},
      {"schema 1", [](auto& l) { l.schemaVersion = 1; }, "profiles_invalid"},
  };
  for (const auto& c : cases) EXPECT_EQ(with(c.change), c.code) << c.what;
}

TEST_F(MembershipParentProfileStoreTest, NothingStoredIsAnEmptyListAndNoWrite) {
  ParentProfileCollection list = Load();
  EXPECT_EQ(list.schemaVersion, 2);
  EXPECT_TRUE(list.profiles.empty());
  EXPECT_TRUE(list.importedApps.empty());
  EXPECT_EQ(Writes(), 0);
  EXPECT_FALSE(StoredProfiles());
}

TEST_F(MembershipParentProfileStoreTest, AStoredSchema1ListIsWrittenBackMigratedOnTheNextChange) {
  StoreProfiles(R"({"schemaVersion":1,"profiles":[{"id":")" + Child(1).id +
                R"(","name":"Bo","age":4}],"extra":true})");
  ParentChildProfile added = Child(2, "Cy");
  ASSERT_EQ(Run(store_.CreateAsync(added, {})).code, "ok");
  EXPECT_EQ(StoredProfiles(), ListJson({{Child(1).id, "Bo", 4, 0, true}, added}));
}

TEST_F(MembershipParentProfileStoreTest, ARepeatedCreateIsIdempotentAndAnotherNameIsAConflict) {
  ParentChildProfile draft = Child(1, "  Ada ");
  auto created = store_.CreateAsync(draft, {});
  ASSERT_EQ(Run(created).code, "ok");
  EXPECT_EQ(created.Result().name, "Ada");
  int writes = Writes();

  auto again = store_.CreateAsync(draft, {});
  ASSERT_EQ(Run(again).code, "ok");
  EXPECT_TRUE(again.Result().SameDetails(created.Result()));
  EXPECT_EQ(Writes(), writes);

  EXPECT_EQ(Run(store_.CreateAsync(Child(1, "Bea"), {})).code, "cloud_conflict");
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(StoredProfiles(), ListJson({created.Result()}));
}

TEST_F(MembershipParentProfileStoreTest, The21stChildFailsBeforeAnyWrite) {
  std::vector<ParentChildProfile> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(Child(i));
  StoreProfiles(ListJson(twenty));
  int writes = Writes();
  EXPECT_EQ(Run(store_.CreateAsync(Child(21), {})).code, "profiles_limit_reached");
  EXPECT_EQ(Writes(), writes);
}

TEST_F(MembershipParentProfileStoreTest, ABadDraftFailsBeforeTheNetwork) {
  std::size_t before = backend().Received().size();
  EXPECT_EQ(Run(store_.CreateAsync(Child(1, std::string(81, 'x')), {})).code, "profiles_invalid");
  EXPECT_EQ(Run(store_.UpdateAsync(Child(1, "Line\nbreak"), {})).code, "profiles_invalid");
  EXPECT_EQ(backend().Received().size(), before);
}

TEST_F(MembershipParentProfileStoreTest, UpdateKeepsThePlaceAndDeleteKeepsTheOrder) {
  StoreProfiles(ListJson({Child(1), Child(2), Child(3)}));
  ParentChildProfile renamed = Child(2, " Renamed ");
  ASSERT_EQ(Run(store_.UpdateAsync(renamed, {})).code, "ok");
  renamed.name = "Renamed";
  EXPECT_EQ(StoredProfiles(), ListJson({Child(1), renamed, Child(3)}));

  ASSERT_EQ(Run(store_.DeleteAsync(Child(1).id, {})).code, "ok");
  EXPECT_EQ(StoredProfiles(), ListJson({renamed, Child(3)}));
  EXPECT_EQ(Run(store_.UpdateAsync(Child(9), {})).code, "profile_not_found");
}

TEST_F(MembershipParentProfileStoreTest, TheLastChildCannotBeDeleted) {
  StoreProfiles(ListJson({Child(1)}));
  int writes = Writes();
  EXPECT_EQ(Run(store_.DeleteAsync(Child(2).id, {})).code, "profile_not_found");
  EXPECT_EQ(Run(store_.DeleteAsync(Child(1).id, {})).code, "profile_required");
  EXPECT_EQ(Writes(), writes);
}

TEST_F(MembershipParentProfileStoreTest, AStoredListThatFailsValidationStopsEveryOperation) {
  StoreProfiles(R"({"schemaVersion":2,"profiles":[{"id":"profile_x","name":"Bad"}]})");
  int writes = Writes();
  EXPECT_EQ(Run(store_.LoadAsync({})).code, "profiles_invalid");
  EXPECT_EQ(Run(store_.CreateAsync(Child(1), {})).code, "profiles_invalid");
  EXPECT_EQ(Writes(), writes);
}

TEST_F(MembershipParentProfileStoreTest, ImportRecordsTheMarkerOnceAndStoredChildrenWin) {
  StoreProfiles(ListJson({Child(1, "Stored")}));
  ASSERT_EQ(Run(store_.ImportLegacyAsync("horlune", {Child(1, "Seed"), Child(2)}, {})).code, "ok");
  EXPECT_EQ(StoredProfiles(), ListJson({Child(1, "Stored"), Child(2)}, {"horlune"}));

  int writes = Writes();
  ASSERT_EQ(Run(store_.ImportLegacyAsync("horlune", {Child(3)}, {})).code, "ok");
  EXPECT_EQ(Writes(), writes);

  ASSERT_EQ(Run(store_.ImportLegacyAsync("other_app", {}, {})).code, "ok");
  EXPECT_EQ(Load().importedApps, (std::vector<std::string>{"horlune", "other_app"}));
}

TEST_F(MembershipParentProfileStoreTest, AnImportPastTwentyChildrenChangesNothing) {
  std::vector<ParentChildProfile> eighteen, seeds;
  for (int i = 1; i <= 18; ++i) eighteen.push_back(Child(i));
  for (int i = 101; i <= 105; ++i) seeds.push_back(Child(i));
  StoreProfiles(ListJson(eighteen));
  const auto before = StoredProfiles();
  int writes = Writes();
  EXPECT_EQ(Run(store_.ImportLegacyAsync("horlune", seeds, {})).code, "profiles_invalid");
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(StoredProfiles(), before);
  EXPECT_EQ(Run(store_.ImportLegacyAsync("Bad-Marker", {}, {})).code, "profiles_invalid");
}

TEST_F(MembershipParentProfileStoreTest, AWriteBetweenReadAndWriteIsReportedAsAConflict) {
  StoreProfiles(ListJson({Child(1)}));
  backend().HoldNext("/Object/SetObjects");
  auto late = store_.CreateAsync(Child(2), {});
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return backend().HeldCount() == 1; }));
  ASSERT_EQ(Run(store_.CreateAsync(Child(3), {})).code, "ok");
  backend().ReleaseHeld();
  EXPECT_EQ(Run(late).code, "cloud_conflict");
  EXPECT_EQ(StoredProfiles(), ListJson({Child(1), Child(3)}));
}

}  // namespace
