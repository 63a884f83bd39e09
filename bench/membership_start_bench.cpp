#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/desktop_membership_plugin.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "support/fake_backend_setup.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

constexpr int kFrameLimit = 600;

// What the membership layer adds to the game's start: Configure, then the frames until the
// session saved in the shared file is restored, on a fresh process state each time.
void BM_ConfigureAndRestoreAStoredSession(benchmark::State& state) {
  testing_support::TempFolder home;
  const auto sessionFile = home.path() / "pellmoor" / "membership" / "session.json";
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<testing_support::FakeBackendSetup>();
    std::string player = setup->backend().AddAccount("parent@example.com", "secret-1");
    engine::NativeMembershipPlugin::Install(
        std::make_shared<engine::DesktopMembershipPlugin>(sessionFile));
    std::filesystem::create_directories(sessionFile.parent_path());
    testing_support::WriteFile(
        sessionFile, R"({"accountId":")" + PlayFabMembershipAccounts::AccountIdFor(player) +
                         R"(","ticket":")" + setup->backend().IssueTicket(player) + R"("})");
    state.ResumeTiming();

    MembershipRuntime::Configure("horlune", "com.horlune.clocks");
    int frame = 0;
    while (!MembershipRuntime::Host()->Initialized() && frame < kFrameLimit) {
      setup->test().Step();
      ++frame;
    }

    state.PauseTiming();
    if (!MembershipRuntime::IsSignedIn())
      state.SkipWithError("the stored session was not restored");
    frames += frame;
    setup.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConfigureAndRestoreAStoredSession)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
