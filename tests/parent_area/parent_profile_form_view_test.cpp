/*
 * Drives the child profile form the way a parent would, by filling its fields and clicking its
 * buttons, then looks at the page, the recorded saves and the recorded actions. A save is recorded
 * as a profile with a flag, and an action as a name with an argument. Each present call is
 * followed by test.Step() before the page is read. The entry rules have their own tests; here it
 * matters that their messages reach the form and that a refused entry sends nothing.
 */
#include <gtest/gtest.h>

#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"
#include "parent_view_fixture.h"

namespace parent_area_tests {
namespace {

constexpr const char* kMia = "profile_0123456789abcdef0123456789abcdef";

class ParentProfileFormViewTest : public ParentViewTest {
 protected:
  engine::uitk::TextField* Field(const char* name) {
    return Panel().root().Q<engine::uitk::TextField>(name);
  }
  // Both fields are used without a null check, so the form has to be on the page already.
  void Type(const char* name, const char* age) {
    Field("parent-child-name")->SetValue(name);
    Field("parent-child-age")->SetValue(age);
  }
  // Gives an empty string both when the label is missing and when it is hidden, so callers can't
  // tell those two apart.
  std::string FormMessage() {
    auto* line = Panel().root().Q<engine::uitk::Label>("parent-profile-error");
    return line && line->displayed() ? line->text() : "";
  }
};

TEST_F(ParentProfileFormViewTest, FirstProfileWaitsForTheProfilesThenOffersTheForm) {
  Show(ParentSettingsPage::FirstProfile);
  EXPECT_TRUE(Shows("Let’s load your child profiles"));
  // This page has no close button; the ways on are the buttons clicked below.
  EXPECT_EQ(Find("parent-close"), nullptr);
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_first_gate.png"));
  ClickReading("Try again");
  Click("parent-first-profile-skip");
  View().PresentAccountRecovery(snapshot);
  test.Step();
  EXPECT_TRUE(Shows("Let’s reconnect your account"));
  EXPECT_EQ(Find("parent-first-profile-skip"), nullptr);
  ClickReading("Sign in");
  // The order counts as well: reload and skip come from the waiting page, sign-in from the
  // recovery page that replaced it.
  EXPECT_EQ(actions, (std::vector<Action>{
                         {"reload-profiles", ""}, {"skip-first-profile", ""}, {"signin", ""}}));

  // A fixed id lets the save below be matched exactly.
  bindings->FirstProfileId = [] { return std::string("profile_00000000000000000000000000000001"); };
  snapshot.ProfilesLoaded = true;
  snapshot.SignedIn = true;
  View().PresentProfile(snapshot, std::nullopt, ProfileFormPage::First);
  test.Step();
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_first_form.png"));
  EXPECT_TRUE(Shows("Who’s ready to play?"));
  // The choice shows only as a class on the button, so the test checks that avatar 3 gained it and
  // that avatar 0 is without it.
  Click("parent-avatar-3");
  EXPECT_TRUE(Find("parent-avatar-3")->HasClass("jx-avatar-selected"));
  EXPECT_FALSE(Find("parent-avatar-0")->HasClass("jx-avatar-selected"));
  Type("  Mia ", "7");
  Click("parent-save-profile");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].first.id, "profile_00000000000000000000000000000001");
  EXPECT_EQ(saves[0].first.name, "Mia");
  EXPECT_EQ(saves[0].first.age, 7);
  EXPECT_TRUE(saves[0].first.hasAge);
  EXPECT_EQ(saves[0].first.avatar, 3);
  // The flag is true for a new child; the editing test below gets false for an existing one.
  EXPECT_TRUE(saves[0].second);
  EXPECT_EQ(Field("parent-child-name")->value(), "  Mia ");  // the field keeps what was typed
}

TEST_F(ParentProfileFormViewTest, ChecksShowTheirMessagesAndSendNothing) {
  snapshot.ProfilesLoaded = true;
  // The Edit page without a profile is the form for adding another child.
  View().PresentProfile(snapshot, std::nullopt, ProfileFormPage::Edit);
  test.Step();
  const struct {
    const char* name;
    const char* age;
    const char* message;
  } cases[] = {
      {"   ", "ab", "Please enter a name or nickname."},
      {"Mia", "19", "Enter an age from 0 to 18, or leave it blank."},
      {"Mia \U0001F600", "", "Please check the profile details and try again."},
  };
  // The cases share one form, so each message has to replace the one before it.
  for (const auto& c : cases) {
    Type(c.name, c.age);
    Click("parent-save-profile");
    // The expected text goes through T as well, so the comparison follows the current language.
    EXPECT_EQ(FormMessage(), MembershipText::T(c.message)) << c.name;
  }
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_form_message.png"));
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(ButtonReading("Delete profile"), nullptr);  // a new child has nothing to delete
}

TEST_F(ParentProfileFormViewTest, AFirstProfileIdTheListRefusesFailsTheSave) {
  bindings->FirstProfileId = [] { return std::string("child-1"); };
  snapshot.ProfilesLoaded = true;
  View().PresentProfile(snapshot, std::nullopt, ProfileFormPage::First);
  test.Step();
  // The name is fine and the age may be blank, which leaves the id as the only reason to refuse.
  Type("Mia", "");
  Click("parent-save-profile");
  EXPECT_EQ(FormMessage(), "Please check the profile details and try again.");
  EXPECT_TRUE(saves.empty());
}

TEST_F(ParentProfileFormViewTest, EditingAChildKeepsItsDetailsAndOffersDelete) {
  snapshot.ProfilesLoaded = true;
  ParentChildProfile leo{.id = kMia, .name = "Leo", .age = 6, .avatar = 4, .hasAge = true};
  View().PresentProfile(snapshot, leo, ProfileFormPage::Edit);
  test.Step();
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_edit_form.png"));
  EXPECT_EQ(Field("parent-child-name")->value(), "Leo");
  EXPECT_EQ(Field("parent-child-age")->value(), "6");
  EXPECT_TRUE(Find("parent-avatar-4")->HasClass("jx-avatar-selected"));
  // Emptying the field has to clear both halves of the age: hasAge turns false and the 6 becomes 0
  // instead of lingering in the saved profile.
  Field("parent-child-age")->SetValue("");
  Click("parent-save-profile");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].second);
  EXPECT_FALSE(saves[0].first.hasAge);
  EXPECT_EQ(saves[0].first.age, 0);
  EXPECT_EQ(saves[0].first.avatar, 4);
  ClickReading("Delete profile");
  // On this page the close button sends "settings", not "close".
  Click("parent-close");
  EXPECT_EQ(actions, (std::vector<Action>{{"delete", kMia}, {"settings", ""}}));
}

TEST_F(ParentProfileFormViewTest, WhileBusyTheFormDoesNothing) {
  snapshot.ProfilesLoaded = true;
  View().PresentProfile(
      snapshot,
      ParentChildProfile{.id = kMia, .name = "Leo", .age = 0, .avatar = 1, .hasAge = false},
      ProfileFormPage::Edit);
  test.Step();
  View().SetBusy(true);
  test.Step();
  Click("parent-avatar-2");
  // The name is valid and the blank age is allowed, so only the busy state can hold this save
  // back.
  Click("parent-save-profile");
  EXPECT_TRUE(Find("parent-avatar-1")->HasClass("jx-avatar-selected"));
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(actions.empty());
}

TEST_F(ParentProfileFormViewTest, NewSnapshotsAndLanguageChangesLeaveATypedFormAlone) {
  snapshot.ProfilesLoaded = true;
  View().PresentProfile(snapshot, std::nullopt, ProfileFormPage::Edit);
  test.Step();
  Field("parent-child-name")->SetValue("Noé");
  auto* before = Field("parent-child-name");
  View().UpdateSnapshot(snapshot);
  MembershipText::SetLanguage("fr");
  test.Step();
  // Comparing pointers shows that the field itself was kept, not rebuilt with its text copied
  // over.
  EXPECT_EQ(Field("parent-child-name"), before);
  EXPECT_EQ(before->value(), "Noé");
  View().SetMessage(
      "Your profiles changed on another device. Reload your profiles before trying again.");
  test.Step();
  // With the form open, the message belongs in the form's own line, and the page's general message
  // line stays hidden.
  EXPECT_FALSE(FormMessage().empty());
  EXPECT_FALSE(Find("parent-message")->displayed());
  // Outside the form a language change draws the page anew.
  Show(ParentSettingsPage::Settings);
  // French is still set here, so the expected heading has to be translated too.
  EXPECT_TRUE(Shows(MembershipText::T("Make it feel right")));
  // The language is static state, so this also puts it back for the tests that follow.
  MembershipText::SetLanguage("en");
  test.Step();
  EXPECT_TRUE(Shows("Make it feel right"));
}

}  // namespace
}  // namespace parent_area_tests
