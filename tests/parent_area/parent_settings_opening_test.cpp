/*
 * Checks how the parent settings area is created, opened, gated and closed, and how the selected
 * child is remembered per parent and app. The fixture supplies the account, store, gate and view;
 * a test prepares them, calls the area, steps frames for the asynchronous parts and reads the
 * page, counters and visibility notices. Opening from the parent area skips the gate, while
 * opening from the avatar waits for it, one call at a time. Account changes made outside the area
 * are picked up on the next frame, not inside the call that made them.
 */
#include <gtest/gtest.h>

#include "engine/async/cancellation_source.h"
#include "engine/core/sha256.h"
#include "engine/platform/prefs.h"
#include "parent_area_fixture.h"

namespace {

using parent_area_tests::Child;
using parent_area_tests::ParentAreaTest;

class ParentSettingsOpeningTest : public ParentAreaTest {};

// The view is still null after the refusal, so the record is checked before the view is built. A
// missing record is refused with the same exception.
TEST_F(ParentSettingsOpeningTest, CreateRefusesAnInvalidRecordAndBuildsNothing) {
  bindings->RateUrl = "market://details?id=horlune";
  EXPECT_THROW(Build(), std::invalid_argument);
  EXPECT_EQ(view, nullptr);
  EXPECT_THROW(MembershipParentSettings::Create(nullptr, nullptr, {}), std::invalid_argument);
}

// The account fields are filled in on the caller's own record, which is why the test can see them
// through bindings. The store was already set and has to remain the same object.
TEST_F(ParentSettingsOpeningTest, CreateStartsHiddenAndFillsOnlyUnsetAccountFields) {
  bindings->IsAppInstalled = nullptr;
  Build();
  EXPECT_FALSE(area->IsOpen());
  EXPECT_TRUE(visibility.empty());
  EXPECT_EQ(bindings->ProfileStore, store);
  EXPECT_TRUE(bindings->IsAppInstalled);
  EXPECT_EQ(area->gameObject().name(), "PellmoorParentArea");
}

TEST_F(ParentSettingsOpeningTest, FromTheParentAreaOpensSettingsWithoutAGate) {
  SignIn("parent-1", {Child(1), Child(2)});
  Build();
  OpenSettings();
  EXPECT_TRUE(area->IsOpen());
  EXPECT_EQ(view->page, ParentSettingsPage::Settings);
  EXPECT_EQ(gateCalls, 0);
  // A single entry means that opening reports visibility once and that creation reported nothing
  // before it.
  EXPECT_EQ(visibility, std::vector<bool>{true});
  // The quiet refresh started by opening loaded the children.
  EXPECT_EQ(store->loads, 1);
  EXPECT_TRUE(view->snapshot->ProfilesLoaded);
  EXPECT_EQ(view->snapshot->Profiles.size(), 2u);
}

// The cancellation arrives through the returned task and isn't thrown by the call itself.
TEST_F(ParentSettingsOpeningTest, FromTheParentAreaFailsAsCancelledWithACancelledToken) {
  Build();
  engine::CancellationSource source;
  source.Cancel();
  auto task = area->OpenFromParentAreaAsync(source.Token());
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(area->IsOpen());
}

// The two form pages can't be asked for directly: EditProfile and FirstProfile both lead to
// Settings, while Profiles and Help open as asked.
TEST_F(ParentSettingsOpeningTest, FromTheAvatarGoesThroughTheGateAndFormPagesOpenAsSettings) {
  struct Case {
    ParentSettingsPage asked;
    ParentSettingsPage shown;
  };
  for (auto [asked, shown] : {Case{ParentSettingsPage::Profiles, ParentSettingsPage::Profiles},
                              Case{ParentSettingsPage::EditProfile, ParentSettingsPage::Settings},
                              Case{ParentSettingsPage::FirstProfile, ParentSettingsPage::Settings},
                              Case{ParentSettingsPage::Help, ParentSettingsPage::Help}}) {
    // The cases share one area. Left open, it would answer true without the gate or a page change,
    // and gateCalls would stay 0 instead of 1.
    if (area) area->Close();
    if (!area) Build();
    gateCalls = 0;
    auto task = area->OpenFromAvatarAsync(asked, {});
    Frames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(gateCalls, 1);
    EXPECT_EQ(view->page, shown) << static_cast<int>(asked);
  }
}

TEST_F(ParentSettingsOpeningTest, FromTheAvatarStaysClosedWhenTheGateSaysNo) {
  Build();
  gateAnswer = false;
  auto task = area->OpenFromAvatarAsync({});
  Frames(2);
  // A refusal at the gate is an ordinary false, neither a failure nor a cancellation.
  EXPECT_FALSE(task.Result());
  EXPECT_FALSE(area->IsOpen());
  // The gate is free again for the next try.
  gateAnswer = true;
  auto again = area->OpenFromAvatarAsync({});
  Frames(2);
  EXPECT_TRUE(again.Result());
}

TEST_F(ParentSettingsOpeningTest, AlreadyOpenAnswersTrueWithoutAGateOrAPageChange) {
  Build();
  OpenSettings();
  view->Tap("help");
  auto task = area->OpenFromAvatarAsync(ParentSettingsPage::Profiles, {});
  // No frame has been stepped since the call, so the answer came without waiting for anything.
  // Profiles was asked for, yet the page stays on Help.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(gateCalls, 0);
  EXPECT_EQ(view->page, ParentSettingsPage::Help);
}

TEST_F(ParentSettingsOpeningTest, ASecondCallDuringTheGateIsRefused) {
  Build();
  // Keeps the first call waiting until heldGate is answered, so the second call arrives in the
  // middle of it. That one is neither queued nor joined to the first: it gets false at once and
  // the gate is not shown twice.
  holdGate = true;
  auto first = area->OpenFromAvatarAsync({});
  Frames(1);
  auto second = area->OpenFromAvatarAsync({});
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_FALSE(second.Result());
  EXPECT_EQ(gateCalls, 1);
  heldGate->TrySetResult(true);
  Frames(2);
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(area->IsOpen());
}

TEST_F(ParentSettingsOpeningTest, CancellingDuringTheGateEndsCancelledAndFreesTheGate) {
  Build();
  holdGate = true;
  engine::CancellationSource source;
  auto task = area->OpenFromAvatarAsync(source.Token());
  Frames(1);
  source.Cancel();
  // The gate says yes after the cancellation, and even this late yes must not open the area.
  heldGate->TrySetResult(true);
  Frames(2);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(area->IsOpen());
  holdGate = false;
  auto again = area->OpenFromAvatarAsync({});
  Frames(2);
  EXPECT_TRUE(again.Result());
}

TEST_F(ParentSettingsOpeningTest, CloseDuringASaveDoesNothing) {
  SignIn("parent-1", {Child(1)});
  Build();
  OpenSettings();
  // The held store keeps the save running, and with it the busy state that makes Close do nothing.
  store->Hold();
  view->Save(Child(2), true);
  Frames(1);
  ASSERT_TRUE(view->busy);
  area->Close();
  EXPECT_TRUE(area->IsOpen());
  store->Release();
  Frames(3);
  EXPECT_FALSE(view->busy);
  area->Close();
  EXPECT_FALSE(area->IsOpen());
  // The ignored Close leaves no notice: only the opening and the second Close are recorded.
  EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
}

TEST_F(ParentSettingsOpeningTest, ARevisionMoveElsewhereShowsSettingsOnTheNextFrame) {
  SignIn("parent-1", {Child(1), Child(2)});
  Build();
  OpenSettings();
  view->Tap("profiles");
  selections.clear();
  // Counted before the sign-out, to show at the end that a refresh without a parent never reaches
  // the store.
  int loads = store->loads;
  SignOut();
  // Signing out elsewhere doesn't touch the view by itself; the area notices the moved revision
  // when the next frame runs.
  EXPECT_EQ(view->page, ParentSettingsPage::Profiles);
  Frames(1);
  EXPECT_EQ(view->page, ParentSettingsPage::Settings);
  // The app hears that no child is selected; the refresh that starts returns at once.
  ASSERT_FALSE(selections.empty());
  EXPECT_FALSE(selections.back().has_value());
  Frames(2);
  EXPECT_EQ(store->loads, loads);
}

TEST_F(ParentSettingsOpeningTest, ANewParentIsLoadedAtOnceAfterTheRevisionMoves) {
  SignIn("parent-1", {Child(1)});
  Build();
  OpenSettings();
  // Opening has just loaded the children of parent-1, so the minimum time between quiet refreshes
  // has not passed. A changed parent must not wait for it, or the old children would stay on
  // screen.
  SignIn("parent-2", {Child(5), Child(6)});
  Frames(3);
  EXPECT_EQ(view->snapshot->Profiles.size(), 2u);
  EXPECT_EQ(view->snapshot->Profiles[0].id, Child(5).id);
}

TEST_F(ParentSettingsOpeningTest, BadSwitchAndChoiceIndexesAreIgnored) {
  std::vector<std::string> calls;
  auto sw = std::make_shared<MembershipParentSwitch>();
  sw->Label = "Hints";
  sw->SetEnabled = [&](bool on) { calls.push_back(on ? "switch on" : "switch off"); };
  auto inert = std::make_shared<MembershipParentSwitch>();
  auto choice = std::make_shared<MembershipParentChoice>();
  choice->Options = {"a", "b", "c"};
  choice->Select = [&](int i) { calls.push_back("choice " + std::to_string(i)); };
  // The number in an action is an index into these lists. Switch 1 has no callback, switch 2 and
  // choice 0 are null, so only switch 0 and choice 1 can act.
  bindings->Switches = {sw, inert, nullptr};
  bindings->Choices = {nullptr, choice};
  Build();
  OpenSettings();
  // Covers text that isn't a number, negative values, a leading blank and the first index past the
  // end. With three switches the valid indexes are 0 to 2, so switch:3 is out; choice 1 has three
  // options, so option 3 is out as well.
  for (auto [action, argument] :
       std::vector<std::pair<std::string, std::string>>{{"switch:", "on"},
                                                        {"switch:x", "on"},
                                                        {"switch:-1", "on"},
                                                        {"switch:3", "on"},
                                                        {"switch:1", "on"},
                                                        {"switch:2", "on"},
                                                        {"switch: 0", "on"},
                                                        {"choice:0", "1"},
                                                        {"choice:1", "7"},
                                                        {"choice:1", "3"},
                                                        {"choice:1", "-1"},
                                                        {"choice:1", "x"},
                                                        {"choice:one", "1"},
                                                        {"choice:2", "0"},
                                                        {"choice:1", ""}})
    view->Tap(action, argument);
  EXPECT_TRUE(calls.empty());
  // Taken after the ignored taps, so that only the three valid ones below count.
  int redraws = view->redraws;
  view->Tap("switch:0", "on");
  // Only "on" switches on; other text such as "yes" counts as off.
  view->Tap("switch:0", "yes");
  view->Tap("choice:1", "2");
  EXPECT_EQ(calls, (std::vector<std::string>{"switch on", "switch off", "choice 2"}));
  EXPECT_EQ(view->redraws, redraws + 3);
}

TEST_F(ParentSettingsOpeningTest, SelectionKeyHashesTheAccountIdPerApp) {
  Build();
  EXPECT_FALSE(area->SelectionKey().has_value());
  // The capital letter and the umlauts show that the id is hashed as it stands, without changing
  // its case.
  SignIn("Parent-ÄÖ");
  auto key = area->SelectionKey();
  ASSERT_TRUE(key.has_value());
  std::string digest = engine::Sha256UpperHex("Parent-ÄÖ");
  EXPECT_EQ(*key, "Pellmoor.SelectedChild.horlune." + digest);
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The key is put together on each call, so a new AppId shows at once. Only the app part changes;
  // the digest of the same parent stays.
  bindings->AppId = "other";
  EXPECT_EQ(*area->SelectionKey(), "Pellmoor.SelectedChild.other." + digest);
}

TEST_F(ParentSettingsOpeningTest, SelectionIsWrittenRestoredAndKeptOnSignOut) {
  SignIn("parent-1", {Child(1), Child(2), Child(3)});
  Build();
  OpenSettings();
  // Read while signed in, since there is no key without a parent, and the check after the sign-out
  // needs it.
  std::string key = *area->SelectionKey();
  view->Tap("select", Child(2).id);
  EXPECT_EQ(engine::Prefs::GetString(key), Child(2).id);
  EXPECT_EQ(view->page, ParentSettingsPage::Settings);
  EXPECT_EQ(view->snapshot->Selected->id, Child(2).id);

  // A second area for the same parent (a restart) restores the stored child after its load.
  Rebuild();
  OpenSettings();
  EXPECT_EQ(view->snapshot->Selected->id, Child(2).id);
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back()->id, Child(2).id);

  view->Tap("signout");
  view->AcceptConfirmation();
  Frames(3);
  // A sign-out leaves the stored key as it is; the notice carries no child.
  EXPECT_FALSE(selections.back().has_value());
  EXPECT_EQ(engine::Prefs::GetString(key), Child(2).id);
}

}  // namespace
