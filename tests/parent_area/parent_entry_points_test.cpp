/*
 * Tests two ways into the parent screens from outside: the corner button that opens the area once
 * a gate has let the parent through, and the host that shows the profile form on its own. The
 * button tests build a whole area and raise its events or tap the button, then look at what is
 * displayed. The host tests go through Present and SetState and read the fields and callbacks of
 * the view inside.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/headless_backend.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "parent_area/membership_parent_avatar_view.h"
#include "parent_area/membership_parent_profile_view.h"
#include "parent_area_fixture.h"

namespace parent_area_tests {
namespace {

class ParentAvatarViewTest : public ParentAreaTest {
 protected:
  // The order matters: the backend is in place before the area is built, and the button needs the
  // finished area. The 12 is its distance from the right edge, and the two frames let its panel
  // settle.
  void SetUp() override {
    ParentAreaTest::SetUp();
    engine::HeadlessBackend::Install(runtime.runtime(), {1080, 2340});
    Build();
    button = MembershipParentAvatarView::Create(area->gameObject(), area, 12);
    Frames(2);
  }
  std::string Name() {
    return static_cast<engine::uitk::Label*>(
               button->panel()->root().QueryClass("jx-profile-name")[0])
        ->text();
  }
  // Presses and releases at the button's centre without stepping a frame, so two taps can fall
  // within the same one.
  void Tap() {
    auto box = button->button()->worldBox();
    button->panel()->PointerDown({box.x + box.width / 2, box.y + box.height / 2});
    button->panel()->PointerUp({box.x + box.width / 2, box.y + box.height / 2});
  }
  MembershipParentAvatarView* button = nullptr;
};

// A window 1080 wide is laid out as 393 units, and the positions are measured in those units. A
// negative inset becomes 0, and a missing area is refused with an exception.
TEST_F(ParentAvatarViewTest, SitsInTheTopRightCornerAndFollowsTheSelectedChild) {
  EXPECT_NEAR(button->panel()->scale(), 1080.0f / 393.0f, 0.001f);
  button->panel()->Refresh();
  auto box = button->button()->worldBox();
  EXPECT_NEAR(box.y, 16, 0.5f);
  EXPECT_NEAR(393 - (box.x + box.width), 12, 0.5f);
  EXPECT_EQ(Name(), "Your profile");
  area->SelectedChildChanged().Raise(Child(3, "Noa"));
  EXPECT_EQ(Name(), "Noa");
  EXPECT_EQ(MembershipParentAvatarView::Create(area->gameObject(), area, -5)->rightInset(), 0);
  EXPECT_THROW(MembershipParentAvatarView::Create(area->gameObject(), nullptr, 0),
               std::invalid_argument);
}

TEST_F(ParentAvatarViewTest, TwoQuickTapsOpenTheAreaOnceAndItHidesWhileOpen) {
  // The gate's answer is held back, so the second tap arrives while the first is still waiting and
  // must not ask again. The frames after TrySetResult let the waiting code go on.
  holdGate = true;
  Tap();
  Tap();
  Frames(1);
  EXPECT_EQ(gateCalls, 1);
  heldGate->TrySetResult(true);
  Frames(3);
  EXPECT_TRUE(area->IsOpen());
  button->panel()->Refresh();
  EXPECT_FALSE(button->button()->displayed());
  area->Close();
  EXPECT_FALSE(area->IsOpen());
  // The area counts as closed at once, but the button is given a frame to come back.
  Frames(1);
  button->panel()->Refresh();
  EXPECT_TRUE(button->button()->displayed());
  button->SetMainScreenVisible(false);
  button->panel()->Refresh();
  EXPECT_FALSE(button->button()->displayed());
}

class ParentProfileHostTest : public ::testing::Test {
 protected:
  ParentProfileHostTest() { engine::HeadlessBackend::Install(test.runtime(), {1600, 900}); }
  engine::uitk::Element* Find(const char* name) { return host->view()->panel()->root().Q(name); }
  void Save() {
    auto* save = Find("parent-save-profile");
    auto box = save->worldBox();
    host->view()->panel()->PointerDown({box.x + box.width / 2, box.y + box.height / 2});
    host->view()->panel()->PointerUp({box.x + box.width / 2, box.y + box.height / 2});
  }
  // Must stay above host: members are initialised in the order of their declaration, and host's
  // initialiser already creates a game object.
  testing_support::TestRuntime test;
  MembershipParentProfileView* host =
      MembershipParentProfileView::Create(*engine::GameObject::Create("Host"));
};

// Presenting a form that is already up must not rebuild it, or the typed name would be lost. With
// both callbacks set, only the one taking the full profile is called. Saving leaves the form open,
// as closing it is left to the host.
TEST_F(ParentProfileHostTest, ShowsOneFormKeepsItsTypingAndHandsTheProfileOn) {
  host->Present(true);
  test.Step();
  static_cast<engine::uitk::TextField*>(Find("parent-child-name"))->SetValue("Ari");
  host->Present(true);
  test.Step();
  EXPECT_EQ(static_cast<engine::uitk::TextField*>(Find("parent-child-name"))->value(), "Ari");
  std::vector<std::string> full, simple;
  host->ProfileSaveRequested = [&](const ParentChildProfile& p) { full.push_back(p.name); };
  host->SaveRequested = [&](const std::string& name, std::int32_t) { simple.push_back(name); };
  Save();
  EXPECT_EQ(full, std::vector<std::string>{"Ari"});
  EXPECT_TRUE(simple.empty());
  EXPECT_TRUE(host->view()->Page() == ParentSettingsPage::FirstProfile);
  EXPECT_EQ(Find("parent-close"), nullptr);
}

TEST_F(ParentProfileHostTest, StateShowsProgressAndTheHostsResult) {
  host->Present(true);
  test.Step();
  host->SetState(true, "ignored while busy");
  test.Step();
  EXPECT_TRUE(host->view()->busy());
  host->SetState(false, "Please try again.");
  test.Step();
  // The same label is checked before and after the second result: an empty message hides the line
  // but keeps it in the tree.
  auto* line = static_cast<engine::uitk::Label*>(Find("parent-profile-error"));
  EXPECT_TRUE(line->displayed());
  EXPECT_EQ(line->text(), "Please try again.");
  host->SetState(false, "");
  test.Step();
  EXPECT_FALSE(line->displayed());
  host->Present(false);
  EXPECT_FALSE(host->view()->IsVisible());
}

}  // namespace
}  // namespace parent_area_tests
