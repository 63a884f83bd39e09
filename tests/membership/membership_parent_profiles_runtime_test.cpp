#include <memory>
#include <optional>
#include <string>

#include "engine/core/sha256.h"
#include "engine/platform/prefs.h"
#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "membership/profiles/membership_parent_profile_session.h"
#include "membership/profiles/membership_parent_profile_store.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "profile_samples.h"
#include "runtime_fixture.h"

namespace {

using membership_tests::Child;
using membership_tests::RuntimeFixture;

class MembershipParentProfilesRuntimeTest : public RuntimeFixture {
 protected:
  void SignIn(const MembershipParentSession& session) {
    ASSERT_EQ(Run(MembershipRuntime::SetParentSessionAsync(session, {})).code, "ok");
  }
  static std::string CodeOf(const std::function<void()>& step) {
    try {
      step();
      return "ok";
    } catch (const MembershipException& failure) {
      return failure.Code();
    }
  }
  static std::string KeyOf(const MembershipParentSession& parent) {
    return "Pellmoor.FirstChild." + engine::Sha256UpperHex(parent.AccountId());
  }
};

TEST_F(MembershipParentProfilesRuntimeTest, TheOpenersNeedAHostAndASignedInParent) {
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenParentProfilesCloudSave(); }),
            "membership_sandbox_not_enabled");
  Configure();
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenParentProfilesCloudSave(); }), "sign_in_required");
  auto store = MembershipRuntime::OpenParentProfiles();
  EXPECT_EQ(Run(store.LoadAsync({})).code, "sign_in_required");

  MembershipParentSession parent = NewParent("parent@example.com");
  SignIn(parent);
  auto loaded = MembershipRuntime::LoadParentProfilesAsync({});
  ASSERT_EQ(Run(loaded).code, "ok");
  EXPECT_TRUE(loaded.Result().profiles.empty());
  EXPECT_EQ(MembershipRuntime::OpenParentProfilesCloudSave().AccountId(), parent.AccountId());
}

// The runtime configured under another of the maker's apps (its id moves even once a host
// exists) must not open this game's save, signed in or not; the shared child list stays open.
TEST_F(MembershipParentProfilesRuntimeTest, TheGamesOwnSaveOpensOnlyForThisAppsBundle) {
  Configure();
  SignIn(NewParent("parent@example.com"));
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenHorluneCloudSave(); }), "ok");
  MembershipRuntime::Configure("wordMeadow", "com.pellmoor.wordmeadow");
  ASSERT_EQ(MembershipRuntime::AppId(), "wordMeadow");
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenHorluneCloudSave(); }), "cloud_app_not_enabled");
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenParentProfilesCloudSave(); }), "ok");
  ASSERT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  EXPECT_EQ(CodeOf([] { MembershipRuntime::OpenHorluneCloudSave(); }), "cloud_app_not_enabled");
}

TEST_F(MembershipParentProfilesRuntimeTest, ACloudSaveOpenedBeforeASignOutRefusesFurtherWork) {
  Configure();
  SignIn(NewParent("parent@example.com"));
  PlayFabAppCloudSave store = MembershipRuntime::OpenParentProfilesCloudSave();
  auto read = store.ReadAsync({});
  ASSERT_EQ(Run(read).code, "ok");
  ASSERT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  EXPECT_EQ(Run(store.WriteAsync(read.Result(), "{}", {})).code, "account_changed");
  EXPECT_EQ(BackendCalls("/Object/SetObjects"), 0);
}

TEST_F(MembershipParentProfilesRuntimeTest, TheFirstProfileIsOwedPerParentAndCanWaitForANewStart) {
  Configure();
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  EXPECT_EQ(CodeOf([] { MembershipFirstProfileCheckpoint::Require(); }), "sign_in_required");

  MembershipParentSession first = NewParent("first@example.com");
  MembershipParentSession second = NewParent("second@example.com");
  SignIn(first);
  MembershipFirstProfileCheckpoint::Require();
  EXPECT_TRUE(MembershipFirstProfileCheckpoint::Pending());
  EXPECT_EQ(engine::Prefs::GetInt(KeyOf(first)), 1);

  SignIn(second);
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  MembershipFirstProfileCheckpoint::Complete();  // nothing stored for this parent
  EXPECT_FALSE(engine::Prefs::HasKey(KeyOf(second)));

  SignIn(first);
  MembershipFirstProfileCheckpoint::DeferForThisSession();
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  EXPECT_TRUE(engine::Prefs::HasKey(KeyOf(first)));
  MembershipFirstProfileCheckpoint::Require();
  EXPECT_TRUE(MembershipFirstProfileCheckpoint::Pending());

  ASSERT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  SignIn(first);
  EXPECT_TRUE(MembershipFirstProfileCheckpoint::Pending());
  MembershipFirstProfileCheckpoint::Complete();
  EXPECT_FALSE(MembershipFirstProfileCheckpoint::Pending());
  EXPECT_FALSE(engine::Prefs::HasKey(KeyOf(first)));
}

// This device goes through the runtime; the other device is the same parent signed in there with
// a ticket of its own, on the same backend.
TEST_F(MembershipParentProfilesRuntimeTest,
       TwoDevicesEditTheListAndARefusedWriteIsRetriedWithNoLoss) {
  Configure();
  MembershipParentSession parent = NewParent("parent@example.com");
  SignIn(parent);
  MembershipParentProfileSession here(
      std::make_shared<MembershipParentProfileStore>(MembershipRuntime::OpenParentProfiles()),
      [] { return MembershipRuntime::ParentAccountId(); },
      [] { return MembershipRuntime::ParentSessionRevision(); });

  MembershipParentSession elsewhere(parent.AccountId(), backend().IssueTicket(PlayerOf(parent)));
  auto openElsewhere = [elsewhere] {
    return PlayFabAppCloudSave(
        "profiles",
        std::make_shared<WebMembershipTransport>(PlayFabTitle::BaseUrl(), 15, false, true),
        elsewhere, [] { return true; });
  };
  MembershipParentProfileSession there(
      std::make_shared<MembershipParentProfileStore>(openElsewhere),
      [elsewhere] { return elsewhere.AccountId(); }, [] { return std::int64_t{1}; });

  ASSERT_EQ(Run(here.LoadAsync({})).code, "ok");
  ASSERT_EQ(Run(here.SaveAsync(Child(1, "Ada"), true, {})).code, "ok");
  ASSERT_EQ(Run(there.LoadAsync({})).code, "ok");
  ASSERT_EQ(there.Profiles().size(), 1u);

  // Both change the list at once: this device's write is held until the other one has written.
  backend().HoldNext("/Object/SetObjects");
  auto renaming = here.SaveAsync(Child(1, "Ada Lee"), false, {});
  ASSERT_TRUE(testing_support::StepUntil(test(), [&] { return backend().HeldCount() == 1; }));
  ASSERT_EQ(Run(there.SaveAsync(Child(2, "Bo"), true, {})).code, "ok");
  backend().ReleaseHeld();
  EXPECT_EQ(Run(renaming).code, "cloud_conflict");
  EXPECT_EQ(here.Profiles()[0].name, "Ada");

  // The caller answers a conflict with a fresh read and the same change again.
  ASSERT_EQ(Run(here.RefreshAsync({})).code, "ok");
  ASSERT_EQ(Run(here.SaveAsync(Child(1, "Ada Lee"), false, {})).code, "ok");
  ASSERT_EQ(Run(there.RefreshAsync({})).code, "ok");

  ParentProfileCollection expected;
  expected.profiles = {Child(1, "Ada Lee"), Child(2, "Bo")};
  EXPECT_EQ(backend().Object(PlayerOf(parent), "profiles"), expected.ToJson());
  for (auto* device : {&here, &there}) {
    ASSERT_EQ(device->Profiles().size(), 2u);
    EXPECT_TRUE(device->Profiles()[0].SameDetails(Child(1, "Ada Lee")));
    EXPECT_TRUE(device->Profiles()[1].SameDetails(Child(2, "Bo")));
  }
}

}  // namespace
