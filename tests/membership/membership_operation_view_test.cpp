#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/screen.h"
#include "engine/input/key_input.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"
#include "membership/operation/membership_operation_view.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

using engine::uitk::Element;
using View = MembershipOperationView;

namespace {

class MembershipOperationViewTest : public ::testing::Test {
 protected:
  MembershipOperationViewTest() {
    engine::Screen::SetSize(1600, 900);
    a = engine::GameObject::Create("OwnerA");
    b = engine::GameObject::Create("OwnerB");
  }
  ~MembershipOperationViewTest() override { engine::ProcessState::ResetAll(); }

  static View& view() { return *View::Instance(); }
  static const MembershipOperationCard& card() { return view().card(); }
  static std::string Title() { return card().title->text(); }
  static std::string Body() { return card().body->text(); }
  static bool Shown(const Element* e) {
    for (; e; e = e->parent())
      if (e->inlineStyleRead().display == engine::uitk::Display::None) return false;
    return true;
  }
  static MembershipOperationMessage Message(std::string title) {
    return MembershipOperationMessage(std::move(title),
                                      "Please check your connection and try again.", "OK");
  }
  // Presses and releases the pointer over `button`, as a tap would.
  static void Tap(const Element* button) {
    engine::uitk::Panel& panel = view().panel();
    panel.Refresh();
    engine::uitk::Box box = button->worldBox();
    engine::Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    panel.PointerDown(at);
    panel.PointerUp(at);
  }
  // The fill's left edge in percent of the track, as laid out.
  static float FillLeftPercent() {
    view().panel().Refresh();
    return card().fill->layoutBox().x / card().track->layoutBox().width * 100;
  }

  testing_support::TestRuntime test;
  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
};

TEST_F(MembershipOperationViewTest, OnlyIfIdleLeavesAnotherOwnersMessageAlone) {
  View::ShowMessage(a, Message("Please try again"));
  View::Begin(b, "Connecting your account", "This may take a moment.", OnlyIfIdle::Yes);
  EXPECT_FALSE(view().working());
  EXPECT_EQ(Title(), "Please try again");
  View::Close(b);
  EXPECT_TRUE(view().visible());  // b owns nothing here

  View::Begin(a, "Connecting your account", "This may take a moment.", OnlyIfIdle::Yes);
  EXPECT_TRUE(view().working());  // its own overlay
  View::Begin(b, "Updating your profiles", "Please keep the app open for a moment.",
              OnlyIfIdle::No);
  EXPECT_EQ(Title(), "Updating your profiles");
  View::Finish(a);
  EXPECT_TRUE(view().visible());
  View::Finish(b);
  EXPECT_FALSE(view().visible());
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::Yes);
  EXPECT_TRUE(view().working());  // nothing showed
}

TEST_F(MembershipOperationViewTest, FinishKeepsAMessageAndOnlyItsOwnerClosesIt) {
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  View::ShowMessage(a, Message("Please try again"));
  View::Finish(a);
  EXPECT_TRUE(view().visible());
  EXPECT_TRUE(Shown(card().acknowledge));
  View::Close(b);
  EXPECT_TRUE(view().visible());
  View::Close(a);
  EXPECT_FALSE(view().visible());
  EXPECT_FALSE(Shown(card().root));
}

TEST_F(MembershipOperationViewTest, ADestroyedOwnerHidesItAtTheNextFrame) {
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  test.Step();
  EXPECT_TRUE(view().visible());
  engine::GameObject::Destroy(a);
  test.Step(2);
  EXPECT_FALSE(view().visible());
  EXPECT_FALSE(Shown(card().root));
}

TEST_F(MembershipOperationViewTest, FinishCloseAndStepAsideNeverCreateTheOverlay) {
  View::Finish(a);
  View::Close(a);
  { ParentGateScope scope = View::StepAsideForParentGate(); }
  EXPECT_EQ(View::Instance(), nullptr);
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  EXPECT_NE(View::Instance(), nullptr);
  EXPECT_EQ(view().panel().sortingOrder(), 32767);
  EXPECT_EQ(view().gameObject().name(), "PellmoorMembershipProgress");
}

TEST_F(MembershipOperationViewTest, TheBarCrossesTheTrackEverySweep) {
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  EXPECT_NEAR(FillLeftPercent(), -34, 0.01);
  test.Step(1, 0.825f);
  EXPECT_NEAR(FillLeftPercent(), 33, 0.01);
  test.Step(1, 0.825f);
  EXPECT_NEAR(FillLeftPercent(), -34, 0.01);
  EXPECT_NEAR(card().fill->layoutBox().width / card().track->layoutBox().width, 0.34, 0.001);
}

TEST_F(MembershipOperationViewTest, TheHintAsksForPatienceOnlyAfterTwentySeconds) {
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  test.Step(1, 20.0f);
  EXPECT_EQ(card().hint->text(), "This may take a moment.");
  test.Step(1, 0.01f);
  EXPECT_EQ(card().hint->text(), "Taking a little longer than usual. Please keep the app open.");
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  EXPECT_EQ(card().hint->text(), "This may take a moment.");  // a new operation starts afresh
}

TEST_F(MembershipOperationViewTest, StepAsideScopesKeepItOffScreenUntilTheLastOneGoes) {
  ParentGateScope first = View::StepAsideForParentGate();
  View::Begin(a, "Signing out", "This may take a moment.", OnlyIfIdle::No);
  EXPECT_TRUE(view().visible());
  EXPECT_FALSE(Shown(card().root));
  ParentGateScope second = View::StepAsideForParentGate();
  first.Dispose();
  EXPECT_FALSE(Shown(card().root));
  first.Dispose();  // counts once
  EXPECT_FALSE(Shown(card().root));
  second.Dispose();
  EXPECT_TRUE(Shown(card().root));

  {
    ParentGateScope gate = View::StepAsideForParentGate();
    EXPECT_FALSE(Shown(card().root));
    View::Close(a);
  }
  EXPECT_FALSE(Shown(card().root));  // nothing to bring back
}

TEST_F(MembershipOperationViewTest, TheActionHidesBeforeItsCallbackSoTheCallbackMayShowAgain) {
  int primaries = 0;
  View::ShowChoice(
      a, Message("Please try again"),
      [&] {
        ++primaries;
        View::ShowMessage(a, Message("Signed out."));
      },
      "Use another email");
  EXPECT_EQ(card().notNow->text(), "Use another email");
  EXPECT_FALSE(Shown(card().support));
  Tap(card().acknowledge);
  EXPECT_EQ(primaries, 1);
  EXPECT_TRUE(view().visible());
  EXPECT_EQ(Title(), "Signed out.");
  EXPECT_FALSE(Shown(card().notNow));  // a plain message has one button
  Tap(card().acknowledge);
  EXPECT_FALSE(view().visible());
  EXPECT_EQ(primaries, 1);
}

TEST_F(MembershipOperationViewTest, TheSecondButtonOnlyCloses) {
  int primaries = 0;
  View::ShowChoice(
      a, Message("Sign out?"), [&] { ++primaries; }, "Cancel");
  Tap(card().notNow);
  EXPECT_FALSE(view().visible());
  EXPECT_EQ(primaries, 0);
}

TEST_F(MembershipOperationViewTest, RecoveryOffersRetryNotNowAndSupport) {
  int retries = 0, helps = 0;
  View::ShowRecovery(
      a, Message("Let’s load your child profiles"), [&] { ++retries; }, [&] { ++helps; });
  EXPECT_EQ(card().acknowledge->text(), "Try again");
  EXPECT_EQ(card().notNow->text(), "Not now");
  EXPECT_EQ(card().support->text(), "<u>Contact support</u>");
  EXPECT_TRUE(Shown(card().support));
  Tap(card().support);
  EXPECT_EQ(helps, 1);
  EXPECT_FALSE(view().visible());
  View::ShowRecovery(
      a, Message("Let’s load your child profiles"), [&] { ++retries; }, [&] { ++helps; });
  Tap(card().acknowledge);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(helps, 1);
}

TEST_F(MembershipOperationViewTest, TheBodyLeadsWithTheReferenceWhenThereIsOne) {
  View::ShowMessage(a, MembershipOperationMessage::ForError("service_unavailable"));
  EXPECT_EQ(Body(), "JX-N01 · Please check your connection and try again.");
  View::ShowMessage(a, Message("Please try again"));
  EXPECT_EQ(Body(), "Please check your connection and try again.");

  MembershipText::SetLanguage("fr");
  View::ShowMessage(a, MembershipOperationMessage::ForError("service_unavailable"));
  std::string french = MembershipText::T("Please check your connection and try again.");
  ASSERT_NE(french, "Please check your connection and try again.");
  EXPECT_EQ(Body(), "JX-N01 · " + french);
  EXPECT_EQ(Title(), MembershipText::T("Please try again"));
  EXPECT_EQ(card().acknowledge->text(), MembershipText::T("OK"));
}

TEST_F(MembershipOperationViewTest, WorkingShowsTheBarAndHintAndNoButtons) {
  View::ShowRecovery(
      a, Message("Please try again"), [] {}, [] {});
  View::Begin(a, "Connecting your account",
              "We're securely updating your Pellmoor + account. Please keep the app open.",
              OnlyIfIdle::No);
  EXPECT_TRUE(Shown(card().track));
  EXPECT_TRUE(Shown(card().hint));
  EXPECT_FALSE(Shown(card().acknowledge));
  EXPECT_FALSE(Shown(card().notNow));
  EXPECT_FALSE(Shown(card().support));
  View::ShowMessage(a, Message("Please try again"));
  EXPECT_FALSE(Shown(card().track));
  EXPECT_FALSE(Shown(card().hint));
  EXPECT_EQ(card().acknowledge->text(), "OK");  // not "Try again" from before
}

TEST(MembershipOperationViewFit, ChoosesItsReferenceWidthByTheScreensShape) {
  struct Case {
    float width, height, reference;
  } cases[] = {{1080, 2340, 393},  {1536, 2048, 820}, {2340, 1080, 852},  {2048, 1536, 1180},
               {1000, 1000, 1180}, {1600, 900, 852},  {1650, 1000, 1180}, {1651, 1000, 852}};
  for (const Case& c : cases)
    EXPECT_EQ(View::ReferenceWidth(c.width, c.height), c.reference) << c.width << "x" << c.height;
}

TEST_F(MembershipOperationViewTest, TheCardSitsInsideTheSafeAreaAndRefitsWhenItChanges) {
  View::ShowMessage(a, Message("Please try again"));
  engine::uitk::Panel& panel = view().panel();
  panel.Refresh();
  EXPECT_NEAR(panel.scale(), 1600.0f / 852, 1e-4);
  engine::uitk::Box whole = card().safe->layoutBox();
  EXPECT_NEAR(whole.x, 18, 1e-3);
  EXPECT_NEAR(whole.y, 12, 1e-3);
  EXPECT_NEAR(whole.width, 852 - 36, 1e-3);
  EXPECT_NEAR(whole.height, 900 * 852 / 1600.0f - 24, 1e-3);

  engine::uitk::ScreenFacts::SetSafeArea(engine::Rect{0, 90, 1080, 2160});
  engine::Screen::SetSize(1080, 2340);
  test.Step();
  panel.Refresh();
  float scale = 1080 / 393.0f;
  EXPECT_NEAR(panel.scale(), scale, 1e-4);
  engine::uitk::Box safe = card().safe->layoutBox();
  EXPECT_NEAR(safe.y, 90 / scale + 12, 1e-3);
  EXPECT_NEAR(safe.height, 2160 / scale - 24, 1e-3);
  engine::uitk::Box box = card().card->worldBox();
  EXPECT_LE(box.width, 460);
  EXPECT_GE(box.y, safe.y);
  EXPECT_LE(box.y + box.height, safe.y + safe.height + 0.01f);
}

}  // namespace

namespace {

class MembershipOperationViewDrawingTest : public ::testing::Test {
 protected:
  MembershipOperationViewDrawingTest()
      : backend(engine::HeadlessBackend::Install(test.runtime(), {800, 600, true, true})) {
    owner = engine::GameObject::Create("Owner");
  }
  ~MembershipOperationViewDrawingTest() override { engine::ProcessState::ResetAll(); }

  testing_support::TestRuntime test;
  engine::HeadlessBackend& backend;
  engine::GameObject* owner = nullptr;
};

TEST_F(MembershipOperationViewDrawingTest, AStillMessageDrawsNoNewFrames) {
  View::ShowMessage(owner, MembershipOperationMessage::ForError("cloud_conflict"));
  test.Step(2);
  int drawn = backend.framesPresented();
  test.Step(60);
  EXPECT_EQ(backend.framesPresented(), drawn);
  View::Close(owner);
  test.Step();
  EXPECT_EQ(backend.framesPresented(), drawn + 1);
  test.Step(60);
  EXPECT_EQ(backend.framesPresented(), drawn + 1);
}

// Frame to frame, only the bar's own quad moves; the card, its texts and the backdrop stay.
TEST_F(MembershipOperationViewDrawingTest, TheSweepRedrawsOnlyTheBar) {
  View::Begin(owner, "Connecting your account", "This may take a moment.", OnlyIfIdle::No);
  test.Step();
  engine::uitk::Panel& panel = View::Instance()->panel();
  std::vector<engine::DrawQuad> before = panel.quads();
  test.Step();
  const std::vector<engine::DrawQuad>& after = panel.quads();
  ASSERT_EQ(after.size(), before.size());
  int moved = 0;
  for (std::size_t i = 0; i < after.size(); ++i) moved += after[i] == before[i] ? 0 : 1;
  EXPECT_EQ(moved, 1);
  int drawn = backend.framesPresented();
  test.Step(10);
  EXPECT_EQ(backend.framesPresented(), drawn + 10);
}

// The account card below the overlay, as one big button.
TEST_F(MembershipOperationViewDrawingTest, TheBackdropKeepsTapsFromTheScreensBelow) {
  auto* below = engine::GameObject::Create("Card")->AddComponent<engine::uitk::Panel>();
  below->SetSortingOrder(32765);
  auto* button = below->root().Add<engine::uitk::Button>("", "everywhere");
  button->inlineStyle().flexGrow = 1;
  int taps = 0;
  button->Clicked.Connect([&] { ++taps; });
  testing_support::PointerScript pointer(test);
  // A corner of the screen, outside the overlay's safe area: only the bare backdrop is there.
  pointer.Tap({5, 5});
  EXPECT_EQ(taps, 1);

  View::ShowMessage(owner, MembershipOperationMessage::ForError("cloud_conflict"));
  test.Step();
  pointer.Tap({5, 5});
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(View::Instance()->visible());  // a tap beside the card changes nothing

  {
    ParentGateScope gate = View::StepAsideForParentGate();
    test.Step();
    pointer.Tap({5, 5});
    EXPECT_EQ(taps, 2);  // off screen, it holds nothing back
  }
  test.Step();
  pointer.Tap({5, 5});
  EXPECT_EQ(taps, 2);
  View::Close(owner);
  test.Step();
  pointer.Tap({5, 5});
  EXPECT_EQ(taps, 3);
}

// Once made, the overlay stays at the top for the rest of the run, closed; typing must still
// reach the account card's fields below it.
TEST_F(MembershipOperationViewDrawingTest, AClosedOverlayLeavesTheKeysToTheScreenBelow) {
  auto* below = engine::GameObject::Create("Card")->AddComponent<engine::uitk::Panel>();
  below->SetSortingOrder(32765);
  auto* email = below->root().Add<engine::uitk::TextField>("", "email");
  below->Focus(email);
  View::Begin(owner, "Connecting your account", "This may take a moment.", OnlyIfIdle::No);
  test.Step();
  engine::KeyInputQueue::Push({engine::KeyInput::Code::None, false, "a"});
  test.Step();
  EXPECT_EQ(email->value(), "");  // the card waits behind its operation
  View::Finish(owner);
  test.Step();
  engine::KeyInputQueue::Push({engine::KeyInput::Code::None, false, "b"});
  test.Step();
  EXPECT_EQ(email->value(), "b");
}

}  // namespace
