#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/desktop_membership_plugin.h"
#include "runtime_fixture.h"
#include "support/temp_folder.h"

namespace {

using membership_tests::RuntimeFixture;

// The other app, a process of its own with its own runtime, talked to over two pipes.
class SecondApp {
 public:
  explicit SecondApp(const std::string& sessionFile) {
    int toChild[2];
    int fromChild[2];
    EXPECT_EQ(::pipe(toChild), 0);
    EXPECT_EQ(::pipe(fromChild), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toChild[0], STDIN_FILENO);
      ::dup2(fromChild[1], STDOUT_FILENO);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      ::execl(MEMBERSHIP_SECOND_APP, MEMBERSHIP_SECOND_APP, sessionFile.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = ::fdopen(toChild[1], "w");
    out_ = ::fdopen(fromChild[0], "r");
    started_ = ReadLine();
  }
  ~SecondApp() {
    std::fclose(in_);
    std::fclose(out_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  const std::string& started() const { return started_; }
  std::string Ask(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    return ReadLine();
  }

 private:
  std::string ReadLine() {
    char line[512] = {};
    if (!std::fgets(line, sizeof line, out_)) return "no answer";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::string started_;
};

class MembershipTwoAppsTest : public RuntimeFixture {
 protected:
  MembershipTwoAppsTest() {
    engine::NativeMembershipPlugin::Install(
        std::make_shared<engine::DesktopMembershipPlugin>(sessionFile_));
  }
  void Resume() {
    test().runtime().SendApplicationPause(true);
    test().runtime().SendApplicationPause(false);
    test().Step(12);
  }

  testing_support::TempFolder shared_;
  std::filesystem::path sessionFile_ = shared_.path() / "pellmoor" / "membership" / "session.json";
};

TEST_F(MembershipTwoAppsTest, TwoAppsFollowEachOthersSignInAndSignOut) {
  Configure();
  SecondApp other(sessionFile_.string());
  ASSERT_EQ(other.started(), "parent none revision 0");

  auto parent = NewParent("parent@example.com");
  ASSERT_EQ(Run(MembershipRuntime::SignInWithEmailAsync("parent@example.com", "secret-1", {})).code,
            "ok");
  EXPECT_EQ(other.Ask("resume"), "parent " + parent.AccountId() + " revision 1");

  ASSERT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  EXPECT_EQ(other.Ask("resume"), "parent none revision 2");

  auto second = NewParent("second@example.com");
  EXPECT_EQ(other.Ask("signin " + second.AccountId() + " " + second.Ticket()),
            "parent " + second.AccountId() + " revision 3");
  Resume();
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), second.AccountId());

  EXPECT_EQ(other.Ask("signout"), "parent none revision 4");
  Resume();
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
}

}  // namespace
