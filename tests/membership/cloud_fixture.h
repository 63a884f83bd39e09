#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "support/fake_backend_setup.h"
#include "transport_outcome.h"

namespace membership_tests {

// One parent at the fake backend and cloud object stores opened for them, current while
// current_ holds.
class CloudFixture : public ::testing::Test {
 protected:
  CloudFixture() {
    player_ = backend().AddAccount("parent@example.com", "secret-1");
    session_.emplace(PlayFabMembershipAccounts::AccountIdFor(player_),
                     backend().IssueTicket(player_));
  }

  PlayFabAppCloudSave Open(const std::string& app = "profiles") {
    return PlayFabAppCloudSave(
        app, std::make_shared<WebMembershipTransport>(PlayFabTitle::BaseUrl(), 15, false, true),
        session_, [this] { return current_; });
  }
  template <class T>
  Outcome Run(const engine::Task<T>& task) {
    return Finish(setup_.test(), task);
  }
  AppCloudSnapshot Read(const PlayFabAppCloudSave& store) {
    auto task = store.ReadAsync({});
    EXPECT_EQ(Run(task).code, "ok");
    return task.Result();
  }
  int Calls(const std::string& path) {
    int count = 0;
    for (const auto& request : backend().Received()) count += request.path == path;
    return count;
  }
  // Stores text as the profile list, as another app would have.
  void StoreProfiles(const std::string& json) {
    auto store = Open();
    ASSERT_EQ(Run(store.WriteAsync(Read(store), json, {})).code, "ok");
  }
  std::optional<std::string> StoredProfiles() { return backend().Object(player_, "profiles"); }
  testing_support::FakePlayFabBackend& backend() { return setup_.backend(); }

  testing_support::FakeBackendSetup setup_;
  std::string player_;
  std::optional<MembershipParentSession> session_;
  bool current_ = true;
};

}  // namespace membership_tests
