/*
 * Feeds typed names and ages into ParentProfileFormRules::Check together with a draft profile, and
 * compares the resulting message and profile with fixed expectations. One table covers the entries
 * themselves, while the later tests cover what is carried over from the draft, which ids are
 * refused and the ids made by NewProfileId. The messages are spelled out here in English, so
 * rewording one in the rules means changing it here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "parent_area/parent_profile_form_rules.h"

namespace {

// The avatar is 3 rather than 0, so a check that loses the draft's avatar and falls back to zero
// is noticed.
ParentChildProfile Draft() {
  return ParentChildProfile{.id = "profile_0123456789abcdef0123456789abcdef",
                            .name = "",
                            .age = 0,
                            .avatar = 3,
                            .hasAge = false};
}

constexpr const char* kNoName = "Please enter a name or nickname.";
constexpr const char* kBadAge = "Enter an age from 0 to 18, or leave it blank.";
constexpr const char* kBadProfile = "Please check the profile details and try again.";

TEST(ParentProfileFormRulesTest, EachEntryIsCheckedInTurn) {
  // This fixes only that 81 letters are too many, not where the limit lies.
  const std::string tooLong(81, 'a');
  const struct {
    const char* name;
    const char* age;
    const char* message;
    int savedAge;
    bool hasAge;
  } cases[] = {
      {"Mia", "", "", 0, false},
      {"Mia", "7", "", 7, true},
      {"Mia", "0", "", 0, true},
      {"Mia", " 18 ", "", 18, true},
      {"Mia", "+5", "", 5, true},
      {"Mia", "19", kBadAge, 0, false},
      {"Mia", "-1", kBadAge, 0, false},
      {"Mia", "ab", kBadAge, 0, false},
      {"Mia", "7a", kBadAge, 0, false},
      {"Mia", "-", kBadAge, 0, false},
      // a blank name is refused before the age is even read
      {"   ", "ab", kNoName, 0, false},
      {"", "", kNoName, 0, false},
      // outside the basic plane: a surrogate pair the shared list refuses
      {"Mia \U0001F600", "", kBadProfile, 0, false},
      {tooLong.c_str(), "", kBadProfile, 0, false},
  };
  for (const auto& c : cases) {
    auto outcome = ParentProfileFormRules::Check(Draft(), c.name, c.age);
    EXPECT_EQ(outcome.message, c.message) << "'" << c.name << "' / '" << c.age << "'";
    // The saved values are compared on success alone, so the 0 and false in the refused rows are
    // mere fillers.
    if (outcome.ok()) {
      EXPECT_EQ(outcome.profile.age, c.savedAge) << c.age;
      EXPECT_EQ(outcome.profile.hasAge, c.hasAge) << c.age;
    }
  }
}

TEST(ParentProfileFormRulesTest, NameIsSavedTrimmedAndTheRestOfTheDraftKept) {
  // Only the outer spaces go: the one between the two words and the accented letters have to
  // survive.
  auto outcome = ParentProfileFormRules::Check(Draft(), "  Léa Müller  ", "");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.profile.name, "Léa Müller");
  EXPECT_EQ(outcome.profile.avatar, 3);
  EXPECT_EQ(outcome.profile.id, Draft().id);
  EXPECT_TRUE(ParentProfileFormRules::Check(Draft(), "ゆうと", "6").ok());
}

TEST(ParentProfileFormRulesTest, AnIdTheListRefusesFailsEverySave) {
  // In turn: too few digits, another prefix, and hex digits in upper case.
  for (const char* id : {"profile_0123", "child_0123456789abcdef0123456789abcdef",
                         "profile_0123456789ABCDEF0123456789ABCDEF"}) {
    ParentChildProfile draft = Draft();
    draft.id = id;
    EXPECT_EQ(ParentProfileFormRules::Check(draft, "Mia", "7").message, kBadProfile) << id;
  }
}

TEST(ParentProfileFormRulesTest, NewIdsHaveTheSharedListsForm) {
  std::string id = ParentProfileFormRules::NewProfileId();
  // Running the new id through Check holds it to the very rule that a save has to pass.
  EXPECT_TRUE(ParentProfileFormRules::Check(
                  ParentChildProfile{.id = id, .name = "", .age = 0, .avatar = 0, .hasAge = false},
                  "Mia", "")
                  .ok())
      << id;
  EXPECT_NE(id, ParentProfileFormRules::NewProfileId());
}

}  // namespace
