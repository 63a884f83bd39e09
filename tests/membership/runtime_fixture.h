#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "membership/accounts/membership_app_catalog.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "support/fake_backend_setup.h"
#include "support/fake_maker_services.h"
#include "support/recording_membership_plugin.h"
#include "transport_outcome.h"

namespace membership_tests {

// A configured runtime in front of the fake backend, the maker's fake services and a recording
// native plug-in; it counts AccessChanged notices.
class RuntimeFixture : public ::testing::Test {
 protected:
  RuntimeFixture() {
    engine::NativeMembershipPlugin::Install(plugin_);
    MembershipRuntime::AddAccessChanged([this] { ++notices_; });
  }

  void Configure() {
    MembershipRuntime::Configure("horlune", "com.horlune.clocks");
    ASSERT_TRUE(MembershipRuntime::IsConfigured());
    ASSERT_EQ(Finish(test(), host().EnsureInitializedAsync()).code, "ok");
  }

  // A backend account with an e-mail login and a fresh ticket for it.
  MembershipParentSession NewParent(const std::string& email,
                                    const std::string& password = "secret-1") {
    std::string id = backend().AddAccount(email, password);
    return {PlayFabMembershipAccounts::AccountIdFor(id), backend().IssueTicket(id)};
  }
  static std::string PlayerOf(const MembershipParentSession& session) {
    return session.AccountId().substr(session.AccountId().rfind(':') + 1);
  }

  template <class T>
  Outcome Run(const engine::Task<T>& task) {
    return Finish(test(), task);
  }
  int BackendCalls(const std::string& path) {
    int count = 0;
    for (const auto& request : setup_.backend().Received()) count += request.path == path;
    return count;
  }

  testing_support::TestRuntime& test() { return setup_.test(); }
  testing_support::FakePlayFabBackend& backend() { return setup_.backend(); }
  MembershipRuntimeHost& host() { return *MembershipRuntime::Host(); }

  testing_support::FakeBackendSetup setup_;
  testing_support::FakeMakerServices& services_ = setup_.makerServices();
  std::shared_ptr<testing_support::RecordingMembershipPlugin> plugin_ =
      std::make_shared<testing_support::RecordingMembershipPlugin>();
  int notices_ = 0;
};

}  // namespace membership_tests
