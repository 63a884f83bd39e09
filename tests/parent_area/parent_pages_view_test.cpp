/*
 * Runs the parent pages through a view and checks two things: what a given snapshot makes visible,
 * and which action each tap or key sends. The snapshot and bindings are set first, Show builds the
 * page, and later changes go through UpdateSnapshot, SetBusy or SetMessage followed by a step.
 * Taps do not change the page by themselves; they add an action and an argument to the shared
 * list, which the tests compare in order.
 */
#include <gtest/gtest.h>

#include "engine/uitk/scroll_view.h"
#include "engine/uitk/text_field.h"
#include "parent_view_fixture.h"

namespace parent_area_tests {
namespace {

// Ids of 32 hex digits. The actions carry them with "profile_" in front.
constexpr const char* kMia = "0123456789abcdef0123456789abcdef";
constexpr const char* kLeo = "fedcba9876543210fedcba9876543210";

class ParentPagesTest : public ParentViewTest {
 protected:
  // Call this before Show. Leo is the selected child, so his chip reads "Playing now" and Mia's
  // can be tapped to select her.
  void SignedInWithTwoChildren() {
    snapshot.SignedIn = true;
    snapshot.ProfilesLoaded = true;
    snapshot.Profiles = {Child(kMia, "Mia", 1), Child(kLeo, "Leo", 3)};
    snapshot.Selected = snapshot.Profiles[1];
  }
};

TEST_F(ParentPagesTest, ProfilesPageListsTheChildrenAndSendsWhatIsTapped) {
  SignedInWithTwoChildren();
  Show(ParentSettingsPage::Profiles);
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_profiles.png"));
  EXPECT_EQ(TextsOf("jx-profile-name"), (std::vector<std::string>{"Mia", "Leo"}));
  EXPECT_EQ(TextsOf("jx-profile-caption"),
            (std::vector<std::string>{"Tap to select", "Playing now"}));
  auto chips = Panel().root().QueryClass("jx-profile-chip");
  ASSERT_EQ(chips.size(), 2u);
  Click(*chips[0]);
  // Both children can be edited; the first match belongs to Mia, as the expected action shows.
  ClickReading("Edit");
  Click("parent-add-child");
  // On a page below the settings the close button leads back to them, so it sends "settings" and
  // not "close".
  Click("parent-close");
  EXPECT_EQ(actions, (std::vector<Action>{{"select", std::string("profile_") + kMia},
                                          {"edit", std::string("profile_") + kMia},
                                          {"add", ""},
                                          {"settings", ""}}));
}

// Signing in alone does not fill the list. While ProfilesLoaded is not set, the page offers to
// load again instead of showing an empty list.
TEST_F(ParentPagesTest, ProfilesPageAsksToSignInOrToLoadAgain) {
  Show(ParentSettingsPage::Profiles);
  EXPECT_TRUE(Shows("Sign in to your parent account to view your saved child profiles."));
  ClickReading("Sign in");
  snapshot.SignedIn = true;
  View().UpdateSnapshot(snapshot);
  test.Step();
  ClickReading("Try loading profiles again");
  EXPECT_EQ(actions, (std::vector<Action>{{"signin", ""}, {"reload-profiles", ""}}));
}

TEST_F(ParentPagesTest, AccountPageFollowsTheSignInAndTheEmailsState) {
  Show(ParentSettingsPage::ParentAccount);
  EXPECT_TRUE(Shows("Welcome back"));
  EXPECT_EQ(Find("parent-action-signout"), nullptr);
  ClickReading("Sign in");
  EXPECT_EQ(actions, (std::vector<Action>{{"signin", ""}}));

  snapshot.SignedIn = true;
  snapshot.Email = "parent@example.com";
  // The note about resending appears only for an unverified address that can neither be resent to
  // nor is cooling down. During the cool-down the button is merely disabled, since waiting is
  // enough. Confirmed and Checking show no note although resending is off.
  const struct {
    MembershipEmailVerification state;
    bool canResend, coolingDown;
    const char* shown;
    bool resendEnabled;
    bool unavailableNote;
  } cases[] = {
      {MembershipEmailVerification::Unknown, true, false, "Email status unavailable", true, false},
      {MembershipEmailVerification::Missing, true, false, "Verify your email", true, false},
      {MembershipEmailVerification::Pending, false, true, "Verify your email", false, false},
      {MembershipEmailVerification::Unverified, false, false, "Verify your email", false, true},
      {MembershipEmailVerification::Confirmed, false, false, "✓ Email verified", false, false},
      {MembershipEmailVerification::Checking, false, false, "Checking email status…", false, false},
  };
  for (const auto& c : cases) {
    snapshot.Verification = c.state;
    snapshot.CanResend = c.canResend;
    snapshot.ResendCoolingDown = c.coolingDown;
    View().UpdateSnapshot(snapshot);
    test.Step();
    SCOPED_TRACE(c.shown);
    EXPECT_TRUE(Shows(c.shown));
    EXPECT_TRUE(Shows("parent@example.com"));
    auto* resend = Find("parent-resend");
    // A missing button and a disabled one both count as not enabled, so the table need not tell
    // them apart.
    EXPECT_EQ(resend && resend->enabledSelf(), c.resendEnabled);
    EXPECT_EQ(
        Shows("Email resend is currently unavailable. Please contact support if you need help."),
        c.unavailableNote);
  }
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_account.png"));
  actions.clear();
  // The last state set was Checking, so this also shows that the account rows work while the
  // email's status is still open.
  for (const char* row :
       {"parent-action-reset-password", "parent-action-signout", "parent-action-delete-parent"})
    Click(row);
  EXPECT_EQ(actions,
            (std::vector<Action>{{"reset-password", ""}, {"signout", ""}, {"delete-parent", ""}}));
}

TEST_F(ParentPagesTest, HelpPageRowsAndEscapeGoBack) {
  Show(ParentSettingsPage::Help);
  for (const char* row : {"parent-action-support", "parent-action-privacy", "parent-action-terms"})
    Click(row);
  Key(engine::uitk::Key::Escape);
  EXPECT_EQ(actions, (std::vector<Action>{
                         {"support", ""}, {"privacy", ""}, {"terms", ""}, {"settings", ""}}));
}

// Escape takes away one layer at a time: first the popup, then the confirmation, and only then
// does it ask to close the page. The first two send nothing. The first profile page ignores the
// key, so a parent cannot leave it this way.
TEST_F(ParentPagesTest, EscapeClosesWhatIsOpenFirstAndNothingOnTheFirstProfile) {
  bindings->Languages = {"English", "Français"};
  Show(ParentSettingsPage::Settings);
  Click("parent-language");
  ASSERT_NE(Find("parent-language-popup"), nullptr);
  Key(engine::uitk::Key::Escape);
  EXPECT_EQ(Find("parent-language-popup"), nullptr);
  View().Confirm({.title = "Sign out?",
                  .text = "",
                  .action = "confirm-signout",
                  .argument = "",
                  .typedWord = ""});
  test.Step();
  Key(engine::uitk::Key::Escape);
  EXPECT_EQ(Find("parent-confirmation"), nullptr);
  EXPECT_TRUE(actions.empty());
  Key(engine::uitk::Key::Escape);
  EXPECT_EQ(actions, (std::vector<Action>{{"close", ""}}));
  actions.clear();
  Show(ParentSettingsPage::FirstProfile);
  Key(engine::uitk::Key::Escape);
  EXPECT_TRUE(actions.empty());
}

// The typed word is compared without regard to case or surrounding spaces, so "  delete " passes
// and "delet" does not. The button follows each change of the field, in both directions.
TEST_F(ParentPagesTest, ConfirmationWithATypedWordOpensOnlyForThatWord) {
  Show(ParentSettingsPage::ParentAccount);
  View().Confirm({.title = "Delete parent account?",
                  .text = "This cannot be undone.",
                  .action = "confirm-delete-parent",
                  .argument = "",
                  .typedWord = "DELETE"});
  test.Step();
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_confirm.png"));
  auto* word = Panel().root().Q<engine::uitk::TextField>("parent-confirm-word");
  ASSERT_NE(word, nullptr);
  auto* confirm = Find("parent-confirm");
  EXPECT_FALSE(confirm->enabledSelf());
  word->SetValue("  delete ");
  EXPECT_TRUE(confirm->enabledSelf());
  word->SetValue("delet");
  EXPECT_FALSE(confirm->enabledSelf());
  // A press on the disabled button must send nothing, even though the pointer reaches its place.
  Click(*confirm);
  EXPECT_TRUE(actions.empty());
  word->SetValue("Delete");
  test.Step();
  Click(*confirm);
  EXPECT_EQ(actions, (std::vector<Action>{{"confirm-delete-parent", ""}}));
  // The confirmation closes by itself once its action has been sent.
  EXPECT_EQ(Find("parent-confirmation"), nullptr);
}

// Being busy blocks the buttons and the Escape key alike. The blocked presses are dropped and not
// kept for later: once the view is free again, only the new tap is sent.
TEST_F(ParentPagesTest, WhileBusyNothingIsSent) {
  SignedInWithTwoChildren();
  Show(ParentSettingsPage::Profiles);
  View().SetBusy(true);
  test.Step();
  Click("parent-add-child");
  Click("parent-close");
  Key(engine::uitk::Key::Escape);
  EXPECT_TRUE(actions.empty());
  View().SetBusy(false);
  test.Step();
  Click("parent-add-child");
  EXPECT_EQ(actions, (std::vector<Action>{{"add", ""}}));
}

TEST_F(ParentPagesTest, PageMessageShowsAndHides) {
  Show(ParentSettingsPage::Settings);
  View().SetMessage("Please sign in to your parent account again.");
  test.Step();
  EXPECT_TRUE(Shows("Please sign in to your parent account again."));
  View().SetMessage("");
  test.Step();
  // The message line is hidden and not removed, so it can still be found here.
  EXPECT_FALSE(Find("parent-message")->displayed());
}

// With no languages bound, the language row is missing as well. A null switch gets no row, even
// though the snapshot holds a value for it.
TEST_F(ParentPagesTest, OnlyTheRowsTheAppHasAreShown) {
  bindings->MusicEnabled = nullptr;
  snapshot.ShowMusic = false;
  auto extra = std::make_shared<MembershipParentSwitch>();
  extra->Label = "Subtitles";
  bindings->Switches = {extra, nullptr};
  snapshot.Switches = {true, false};
  Show(ParentSettingsPage::Settings);
  EXPECT_NE(Find("parent-sound"), nullptr);
  EXPECT_EQ(Find("parent-music"), nullptr);
  EXPECT_EQ(Find("parent-language-row"), nullptr);
  ASSERT_NE(Find("parent-switch-0"), nullptr);
  Click("parent-switch-0");
  // The switch was on, and the action names the state the tap asks for, not the old one.
  EXPECT_EQ(actions, (std::vector<Action>{{"switch:0", "off"}}));
  EXPECT_EQ(Find("parent-switch-1"), nullptr);
}

// Twenty children make the list taller than the page. The thumb would shrink as the list grows, so
// it is held at a height of at least 28.
TEST_F(ParentPagesTest, ALongListScrollsWithAThumbOfItsLeastSize) {
  snapshot.SignedIn = true;
  snapshot.ProfilesLoaded = true;
  for (int i = 0; i < 20; ++i) {
    char hex[33];
    std::snprintf(hex, sizeof hex, "%032x", i);
    snapshot.Profiles.push_back(Child(hex, "Child " + std::to_string(i + 1), i % 5));
  }
  Show(ParentSettingsPage::Profiles);
  test.Step();
  auto* indicator = Find("parent-scroll-indicator");
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->displayed());
  EXPECT_GE(indicator->layoutBox().height, 28);
  auto* scroll = Panel().root().Q<engine::uitk::ScrollView>("parent-content");
  // Taken before scrolling: at the greatest offset the thumb must stand lower than here.
  float top = indicator->layoutBox().y;
  scroll->SetScrollOffset(scroll->maxOffset());
  test.Step();
  EXPECT_GT(indicator->layoutBox().y, top);
  // The page fits: its help page needs no thumb.
  Show(ParentSettingsPage::Help);
  test.Step();
  EXPECT_FALSE(Find("parent-scroll-indicator")->displayed());
}

}  // namespace
}  // namespace parent_area_tests
