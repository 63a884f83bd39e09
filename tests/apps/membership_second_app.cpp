// Another of the maker's apps on the same device, for the tests that run two membership runtimes
// on one shared session file. It reads one command a line from stdin ("resume", "signout",
// "signin <account id> <ticket>") and answers each, and its start, with one line:
// "parent <account id or none> revision <n>".
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/desktop_membership_plugin.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "support/test_runtime.h"

namespace {

// The plug-in answers on the next frame; every step here is a few such answers.
constexpr int kSettleFrames = 12;

void Report() {
  std::cout << "parent " << MembershipRuntime::ParentAccountId().value_or("none") << " revision "
            << MembershipRuntime::ParentSessionRevision() << std::endl;
}

void Run(const std::string& line, testing_support::TestRuntime& test) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "resume") {
    test.runtime().SendApplicationPause(true);
    test.runtime().SendApplicationPause(false);
  } else if (command == "signout") {
    static_cast<void>(MembershipRuntime::SignOutAsync({}));
  } else if (command == "signin") {
    std::string accountId, ticket;
    words >> accountId >> ticket;
    static_cast<void>(MembershipRuntime::SetParentSessionAsync({accountId, ticket}, {}));
  }
  test.Step(kSettleFrames);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: membership_second_app <session file>\n";
    return 1;
  }
  testing_support::TestRuntime test;
  engine::NativeMembershipPlugin::Install(
      std::make_shared<engine::DesktopMembershipPlugin>(argv[1]));
  MembershipRuntime::Configure("horlune", "com.horlune.clocks");
  test.Step(kSettleFrames);
  Report();
  for (std::string line; std::getline(std::cin, line);) {
    Run(line, test);
    Report();
  }
  return 0;
}
