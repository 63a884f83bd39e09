/*
 * Drives the parent settings area through one long story against the real membership runtime, from
 * sign-in to the deletion of the account. Saves and taps go into the fake view, the area turns
 * them into runtime operations, and the test steps until the expected state is reached. Results
 * are then read from the view's snapshot, a fresh load, the stored preferences and the selection
 * notices. Each stage builds on the state the previous one left, so the stages can't be reordered.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "fake_parent_settings_view.h"
#include "membership/profiles/parent_profile_collection.h"
#include "membership/runtime_fixture.h"
#include "parent_area/membership_parent_settings.h"
#include "support/step_until.h"
#include "valid_bindings.h"

namespace {

using parent_area_tests::FakeParentSettingsView;

// The area over the real membership runtime, its child store and account operations, against
// the fake backend and the maker's fake services; only the view is a fake.
class ParentSettingsEndToEndTest : public membership_tests::RuntimeFixture {
 protected:
  MembershipParentSettings* area = nullptr;
  FakeParentSettingsView* view = nullptr;
  // Notices in the order they arrive; an empty entry is the notice that no child is selected.
  std::vector<std::optional<ParentChildProfile>> selections;

  // Both lambdas capture this, so the fixture has to outlive the area. The factory hands the same
  // view to the area and to the test.
  void BuildArea() {
    auto bindings = parent_area_tests::ValidBindings();
    bindings->ChildSelected = [this](std::optional<ParentChildProfile> child) {
      selections.push_back(child);
    };
    auto* root = engine::GameObject::Create("ZovParentSettings");
    area =
        MembershipParentSettings::Create(root, bindings, [this](engine::GameObject& parent, auto) {
          view = engine::GameObject::Create("PellmoorParentSettings", &parent)
                     ->AddComponent<FakeParentSettingsView>();
          return view;
        });
  }

  bool Until(const std::function<bool()>& done) { return testing_support::StepUntil(test(), done); }
  bool Idle() {
    return Until([this] { return !view->busy; });
  }

  // Loads through the runtime instead of reading the view's snapshot, so a rename that changed
  // only the screen would be noticed. A failed load is reported and gives an empty list.
  std::vector<ParentChildProfile> StoredChildren() {
    auto loaded = MembershipRuntime::LoadParentProfilesAsync({});
    EXPECT_EQ(Run(loaded).code, "ok");
    return loaded.IsCompletedSuccessfully() ? loaded.Result().profiles
                                            : std::vector<ParentChildProfile>{};
  }
};

TEST_F(ParentSettingsEndToEndTest, SignInFirstChildRenameAndDeleteTheParentAccount) {
  Configure();
  backend().AddAccount("parent@example.com", "secret-1");
  BuildArea();
  ASSERT_EQ(Run(MembershipRuntime::SignInWithEmailAsync("parent@example.com", "secret-1", {})).code,
            "ok");
  // The key comes from the signed-in account, so its presence shows that the area sees the parent.
  // The first-child flow below fails at once when signed out.
  Until([this] { return area->SelectionKey().has_value(); });

  // The first child: the area loads the (empty) list, then offers the form.
  auto flow = area->EnsureFirstChildProfileAsync({});
  // The page is FirstProfile even while the list is still loading, so the page alone doesn't show
  // that the form is ready.
  ASSERT_TRUE(Until([this] {
    return view->page == ParentSettingsPage::FirstProfile && !view->busy &&
           view->snapshot->ProfilesLoaded;
  }));
  ParentChildProfile first{"profile_0123456789abcdef0123456789abcdef", "Lina", 6, 2, true};
  view->Save(first, true);
  ASSERT_TRUE(Until([&] { return flow.IsCompleted(); }));
  ASSERT_TRUE(flow.IsCompletedSuccessfully());
  EXPECT_EQ(flow.Result().name, "Lina");
  EXPECT_FALSE(area->IsOpen());
  ASSERT_EQ(StoredChildren().size(), 1u);
  // Copied now, because SelectionKey gives nothing once the parent is signed out and the last
  // stage still looks this key up.
  std::string key = *area->SelectionKey();
  EXPECT_EQ(engine::Prefs::GetString(key), first.id);

  // Rename it from the Profiles page.
  (void)area->OpenFromParentAreaAsync({});
  ASSERT_TRUE(Until([this] { return !view->busy && view->snapshot->ProfilesLoaded; }));
  view->Tap("profiles");
  view->Tap("edit", first.id);
  ASSERT_EQ(view->page, ParentSettingsPage::EditProfile);
  // Starting from the form's own profile keeps the id, so the save changes the stored child. The
  // false marks an edit, where creating a child passes true.
  ParentChildProfile renamed = *view->formProfile;
  renamed.name = "Lina Rose";
  view->Save(renamed, false);
  ASSERT_TRUE(Until([this] { return view->page == ParentSettingsPage::Profiles && !view->busy; }));
  EXPECT_EQ(view->snapshot->Profiles.at(0).name, "Lina Rose");
  EXPECT_EQ(StoredChildren().at(0).name, "Lina Rose");
  EXPECT_EQ(selections.back()->name, "Lina Rose");

  // Delete the parent account behind the typed word and the gate.
  view->Tap("parent");
  view->Tap("delete-parent");
  view->AcceptConfirmation("Delete");
  ASSERT_TRUE(Until([this] { return !view->busy && !view->Message().empty(); }));
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(view->page, ParentSettingsPage::Settings);
  // rfind with position 0 returns 0 only if the message starts with this text; its ending is left
  // open.
  EXPECT_EQ(view->Message().rfind("Your parent account, child profiles", 0), 0u) << view->Message();
  // Deleting the account removes the stored selection, while a plain sign-out keeps it.
  EXPECT_FALSE(engine::Prefs::HasKey(key));
  EXPECT_FALSE(selections.back().has_value());
  EXPECT_EQ(services_.Received().back().path, testing_support::FakeMakerServices::kDeletePath);
}

}  // namespace
