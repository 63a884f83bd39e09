/*
 * Drives the choosers of the settings page with simulated presses and keys and compares the
 * actions that come out. The bindings say what can be chosen and the snapshot says what is chosen
 * now; both are filled before the page is shown. A pick in a sheet is marked first and sent a
 * moment later, a pick in a menu is sent at once, and a language with a pack must be downloaded
 * before it can be picked. The last two tests ask ParentLanguagePackRows for its captions
 * directly, without a view.
 */
#include <gtest/gtest.h>

#include "parent_area/parent_language_pack_rows.h"
#include "parent_view_fixture.h"

namespace parent_area_tests {
namespace {

class ParentChoosersTest : public ParentViewTest {
 protected:
  // The base comes first because it prepares the bindings and the snapshot used here. Only the
  // first choice has descriptions, which makes its row open a sheet; the second one opens a menu.
  // The picks are indexes, so {0, 2} stands for "Level 1" and "12 Hour Format".
  void SetUp() override {
    ParentViewTest::SetUp();
    level = std::make_shared<MembershipParentChoice>();
    level->Label = "Difficulty";
    level->Icon = "star";
    level->Options = {"Level 1", "Level 2", "Level 3"};
    level->Descriptions = {"Whole hours", "Half hours", "Quarters"};
    mode = std::make_shared<MembershipParentChoice>();
    mode->Label = "Clock mode";
    mode->Options = {"24 Hour Format", "12 Hour Format (Use AM/PM)", "12 Hour Format"};
    bindings->Choices = {level, mode};
    bindings->Languages = {"English", "Français", "日本語"};
    snapshot.Choices = {0, 2};
    snapshot.Language = "English";
  }

  std::shared_ptr<MembershipParentChoice> level, mode;
};

// The second half changes the snapshot while the page is up, so UpdateSnapshot must redraw the
// values. An index out of range empties the value but leaves the row in place.
TEST_F(ParentChoosersTest, RowsShowTheirPickedOptions) {
  Show(ParentSettingsPage::Settings);
  EXPECT_TRUE(Shows("Level 1"));
  EXPECT_TRUE(Shows("12 Hour Format"));
  snapshot.Choices = {7, -1};  // outside the options: an empty value
  View().UpdateSnapshot(snapshot);
  test.Step();
  EXPECT_FALSE(Shows("Level 1"));
  EXPECT_NE(Find("parent-choice-row-1"), nullptr);
}

// The mark moves to the new option at once, but the action is held back: it has not come after
// 0.15 seconds and is there after a further 0.1. Closing the sheet within that time drops the pick
// for good, which the long wait at the end proves.
TEST_F(ParentChoosersTest, SheetPickLandsAfterAMomentOnlyWhileTheSheetIsUp) {
  Show(ParentSettingsPage::Settings);
  Click("parent-choice-0");
  ASSERT_NE(Find("parent-choice-popup"), nullptr);
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_choice_sheet.png"));
  Click("parent-choice-option-2");
  EXPECT_TRUE(Find("parent-choice-option-2")->HasClass("jx-choice-current"));
  EXPECT_FALSE(Find("parent-choice-option-0")->HasClass("jx-choice-current"));
  test.StepSeconds(0.15f);
  EXPECT_TRUE(actions.empty());
  // A second pick meanwhile goes nowhere: the backdrop takes no more input.
  Click("parent-choice-option-1");
  test.StepSeconds(0.1f);
  EXPECT_EQ(actions, (std::vector<Action>{{"choice:0", "2"}}));
  EXPECT_EQ(Find("parent-choice-popup"), nullptr);

  actions.clear();
  Click("parent-choice-0");
  Click("parent-choice-option-1");
  test.StepSeconds(0.1f);
  Key(engine::uitk::Key::Escape);  // closed before the pick lands
  test.StepSeconds(0.5f);
  EXPECT_TRUE(actions.empty());
}

// The option menu shares its popup name with the language chooser. It hangs 4 below the button
// that opened it, the same gap that the geometry tests expect, and the action carries the option's
// index with no wait before it.
TEST_F(ParentChoosersTest, MenuOfARowWithoutDescriptionsPicksAtOnce) {
  Show(ParentSettingsPage::Settings);
  Click("parent-choice-1");
  ASSERT_NE(Find("parent-language-popup"), nullptr);
  test.Step();
  auto* menu = Panel().root().QueryClass("jx-language-menu").front();
  auto* anchor = Find("parent-choice-1");
  EXPECT_NEAR(menu->worldBox().y, anchor->worldBox().y + anchor->worldBox().height + 4, 0.5f);
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_option_menu.png"));
  ClickReading("12 Hour Format (Use AM/PM)");
  EXPECT_EQ(actions, (std::vector<Action>{{"choice:1", "1"}}));
  EXPECT_EQ(Find("parent-language-popup"), nullptr);
}

TEST_F(ParentChoosersTest, PressOnTheBackdropClosesButOnTheCardDoesNot) {
  Show(ParentSettingsPage::Settings);
  Click("parent-language");
  auto* card = Panel().root().QueryClass("jx-choice-sheet").front();
  engine::uitk::Box box = card->worldBox();
  // A point just inside the card's corner, so the press lands on the card itself. The later press
  // at (2, 2) is in the window's corner, outside the card.
  Panel().PointerDown({box.x + 4, box.y + 4});
  Panel().PointerUp({box.x + 4, box.y + 4});
  test.Step();
  EXPECT_NE(Find("parent-language-popup"), nullptr);
  Panel().PointerDown({2, 2});
  Panel().PointerUp({2, 2});
  test.Step();
  EXPECT_EQ(Find("parent-language-popup"), nullptr);
  EXPECT_TRUE(actions.empty());
}

// The rows stand in the order of bindings->Languages. Unlike a choice, a language is sent by its
// name and not by its index.
TEST_F(ParentChoosersTest, LanguageSheetMarksTheCurrentOneAndSendsThePick) {
  Show(ParentSettingsPage::Settings);
  Click("parent-language");
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_language_sheet.png"));
  auto rows = Panel().root().QueryClass("jx-language-option");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0]->HasClass("jx-choice-current"));
  Click(*rows[2]);
  test.StepSeconds(0.3f);
  EXPECT_EQ(actions, (std::vector<Action>{{"language", "日本語"}}));
}

TEST_F(ParentChoosersTest, APackIsDownloadedBeforeItsLanguageCanBePicked) {
  // Phase and progress are shared with the callbacks, so the test can change what the pack reports
  // while the sheet stays open.
  auto phase =
      std::make_shared<MembershipLanguagePackPhase>(MembershipLanguagePackPhase::NeedsDownload);
  auto progress = std::make_shared<float>(0);
  int downloads = 0;
  auto pack = std::make_shared<MembershipParentLanguagePack>();
  pack->Language = "Français";
  pack->Phase = [phase] { return *phase; };
  pack->Progress = [progress] { return *progress; };
  // The phase changes within the call, so the second click already finds the download running and
  // must not start another.
  pack->Download = [&downloads, phase] {
    ++downloads;
    *phase = MembershipLanguagePackPhase::Downloading;
  };
  bindings->LanguagePacks = {pack};
  Show(ParentSettingsPage::Settings);
  Click("parent-language");
  // Only one pack is bound, so this is the label of the "Français" row. The pointer is kept
  // through the whole download, as the label is updated in place.
  auto* status = Panel().root().QueryClass("jx-pack-status").front();
  EXPECT_EQ(static_cast<engine::uitk::Label*>(status)->text(), "Download");
  Click(*Panel().root().QueryClass("jx-language-option")[1]);
  EXPECT_EQ(downloads, 1);
  Click(*Panel().root().QueryClass("jx-language-option")[1]);  // on its way: nothing
  EXPECT_EQ(downloads, 1);
  *progress = 0.375f;
  // Nothing tells the view of the new progress; the open sheet picks it up by itself as time
  // passes. 37.5 percent is shown as 38.
  test.StepSeconds(0.2f);
  EXPECT_EQ(static_cast<engine::uitk::Label*>(status)->text(), "38%");
  EXPECT_TRUE(status->HasClass("jx-pack-busy"));
  *phase = MembershipLanguagePackPhase::Ready;
  test.StepSeconds(0.2f);
  EXPECT_FALSE(status->displayed());
  // A finished download does not pick the language. It takes another click, which is then handled
  // like any other pick.
  EXPECT_TRUE(actions.empty());
  Click(*Panel().root().QueryClass("jx-language-option")[1]);
  test.StepSeconds(0.3f);
  EXPECT_EQ(actions, (std::vector<Action>{{"language", "Français"}}));
}

// A half goes to the even number: 12.5 becomes 12 and 37.5 becomes 38. Progress outside 0 to 1 is
// held at the ends, and it is ignored in every phase but Downloading.
TEST(ParentPackCaptionTest, CaptionsFollowThePhaseAndRoundHalvesToEven) {
  using Phase = MembershipLanguagePackPhase;
  const struct {
    Phase phase;
    float progress;
    const char* caption;
  } cases[] = {
      {Phase::Downloading, 0.125f, "12%"}, {Phase::Downloading, 0.375f, "38%"},
      {Phase::Downloading, 1.7f, "100%"},  {Phase::Downloading, -0.2f, "0%"},
      {Phase::Downloading, 0.5f, "50%"},   {Phase::NeedsDownload, 0.5f, "Download"},
      {Phase::Failed, 0.5f, "Retry"},      {Phase::Ready, 1.0f, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParentLanguagePackRows::Caption(c.phase, c.progress), c.caption) << c.progress;
}

// Exceptions from a pack's callbacks do not reach the caller. A phase that throws or is not set
// reads as failed, and progress that throws counts as zero. No pack at all means Ready, so a
// language without one can be picked straight away.
TEST(ParentPackCaptionTest, APacksFailingCallsReadAsRetryOrNoProgress) {
  MembershipParentLanguagePack failing;
  failing.Phase = []() -> MembershipLanguagePackPhase { throw std::runtime_error("gone"); };
  EXPECT_EQ(ParentLanguagePackRows::PackCaption(failing), "Retry");
  MembershipParentLanguagePack unset;
  EXPECT_EQ(ParentLanguagePackRows::PackCaption(unset), "Retry");
  MembershipParentLanguagePack stuck;
  stuck.Phase = [] { return MembershipLanguagePackPhase::Downloading; };
  stuck.Progress = []() -> float { throw std::runtime_error("gone"); };
  EXPECT_EQ(ParentLanguagePackRows::PackCaption(stuck), "0%");
  EXPECT_EQ(ParentLanguagePackRows::PhaseOf(nullptr), MembershipLanguagePackPhase::Ready);
}

}  // namespace
}  // namespace parent_area_tests
