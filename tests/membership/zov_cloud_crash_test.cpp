#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cloud_device.h"
#include "engine/core/log.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/file_system.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/cloudsave/zov_cloud_save.h"
#include "services/player/game_user_manager.h"
#include "support/failing_file_system.h"
#include "support/fake_backend_servers.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

using membership_tests::CloudDevice;

// A little more than a whole run takes, so that now and then a run ends by itself.
constexpr int kMostSteps = 200;
constexpr int kKills = 1000;

// What a run tells the test as it goes, one message at a time.
struct Message {
  enum Kind : std::int32_t { kStarted, kSaved } kind;
  // Started: the coins the start found (-1 when its cloud-save store would not open).
  // Saved: the coins of a save that finished.
  std::int32_t coins;
};

struct RunEnd {
  bool killed = false;
  std::optional<std::int32_t> startCoins;
  std::optional<std::int32_t> lastSavedCoins;
};

// A start of the game, signed in, that saves one more coin at a time and syncs in the lobby in
// between, in a child process killed at its killStep-th file step.
void RunGame(const testing_support::FakeBackendAddress& servers,
             const std::filesystem::path& folder, const MembershipParentSession& parent,
             int killStep, int report) {
  auto send = [report](Message message) {
    if (::write(report, &message, sizeof message) != sizeof message) _exit(4);
  };
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  CloudDevice device(servers, folder, parent, [killStep] {
    auto files = std::make_shared<testing_support::FailingFileSystem>();
    files->KillAtCall(killStep);
    engine::FileSystem::Install(files);
  });
  send({Message::kStarted, ZovCloudSave::Instance()->Disabled() ? -1 : device.child().coinEarn});
  for (int round = 0; round < 2; ++round) {
    for (int save = 0; save < 3; ++save) {
      ++device.child().coinEarn;
      GameUserManager::SaveUserData([](bool) {});
      send({Message::kSaved, device.child().coinEarn});
    }
    device.PassWhenDue();
  }
}

RunEnd RunKilledAt(const testing_support::FakeBackendAddress& servers,
                   const std::filesystem::path& folder, const MembershipParentSession& parent,
                   int killStep) {
  int report[2];
  if (::pipe(report) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    RunGame(servers, folder, parent, killStep, report[1]);
    _exit(0);
  }
  ::close(report[1]);
  RunEnd end;
  Message message{};
  while (::read(report[0], &message, sizeof message) == sizeof message) {
    (message.kind == Message::kStarted ? end.startCoins : end.lastSavedCoins) = message.coins;
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(end.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
      << "the run failed at step " << killStep;
  return end;
}

// The fake servers run on threads, and a process forked while one of them holds a lock of the
// TLS library would hang on it. So they live in a process of their own, forked before this one
// has any thread, and the runs are forked from this single-threaded one.
class ServerProcess {
 public:
  ServerProcess() {
    int info[2];
    int stop[2];
    if (::pipe(info) != 0 || ::pipe(stop) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(info[0]);
      ::close(stop[1]);
      Serve(info[1], stop[0]);
      _exit(0);
    }
    ::close(info[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    ReadInfo(info[0]);
    ::close(info[0]);
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::close(stop_);
    ::waitpid(pid_, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool ready() const { return lines_.size() == 5; }
  testing_support::FakeBackendAddress address() const {
    return {lines_[0], lines_[1], lines_[2]};
  }
  MembershipParentSession parent() const { return MembershipParentSession(lines_[3], lines_[4]); }

 private:
  // Starts the servers with one parent account, tells their address and the parent's session,
  // and serves until the test closes the stop pipe.
  static void Serve(int info, int stop) {
    {
      testing_support::FakeBackendServers servers;
      const std::string player = servers.backend().AddAccount("parent@example.com", "secret-1");
      const testing_support::FakeBackendAddress address = servers.Address();
      const std::string text = address.caBundle.string() + "\n" + address.backendUrl + "\n" +
                               address.makerServicesUrl + "\n" +
                               PlayFabMembershipAccounts::AccountIdFor(player) + "\n" +
                               servers.backend().IssueTicket(player) + "\n";
      if (::write(info, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(5);
      ::close(info);
      char ignored;
      while (::read(stop, &ignored, 1) > 0) {
      }
    }
    _exit(0);
  }

  void ReadInfo(int info) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(info, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines_.push_back(text.substr(start, end - start));
    }
  }

  pid_t pid_ = -1;
  int stop_ = -1;
  std::vector<std::string> lines_;
};

// The runs fsync every file they write; a memory-backed folder keeps a thousand of them quick.
std::filesystem::path FastFolder() {
  std::error_code ignored;
  return std::filesystem::is_directory("/dev/shm", ignored) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path();
}

// Whatever file step a crash or power cut hits, during a start, a save or a sync pass, the next
// start reads every file, its store opens, and it has every coin whose save had finished.
TEST(ZovCloudCrashTest, AGameKilledAtAnyFileStepOfSavesAndPassesLosesNoFinishedSave) {
  const ServerProcess servers;
  ASSERT_TRUE(servers.ready()) << "the fake servers did not start";
  const MembershipParentSession parent = servers.parent();
  testing_support::TempFolder folder(FastFolder());
  const std::filesystem::path profile = folder.path() / "Player" / "PlayerProfile.json";
  std::mt19937 chance(20261226);
  std::uniform_int_distribution<int> step(1, kMostSteps);
  std::optional<std::int32_t> finished;
  int kills = 0;
  for (int run = 0; kills < kKills && !HasFailure(); ++run) {
    const int killStep = step(chance);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed at step " + std::to_string(killStep));
    const RunEnd end = RunKilledAt(servers.address(), folder.path(), parent, killStep);
    kills += end.killed;
    if (end.startCoins) {
      EXPECT_NE(*end.startCoins, -1) << "the cloud-save store would not open";
      if (finished) {
        EXPECT_GE(*end.startCoins, *finished) << "a finished save was lost";
      }
    }
    if (end.lastSavedCoins) finished = end.lastSavedCoins;
    if (std::filesystem::exists(profile)) {
      EXPECT_NO_THROW(engine::json::ParseStrict(testing_support::ReadFile(profile)));
    }
  }
  EXPECT_EQ(kills, kKills);
}

}  // namespace
