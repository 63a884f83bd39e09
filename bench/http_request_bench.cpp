#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "support/fake_backend_setup.h"
#include "support/step_until.h"

namespace {

// One sign-in to the local fake through the web transport, stepping frames until it is back.
void SignInOnce(testing_support::FakeBackendSetup& setup, WebMembershipTransport& transport,
                benchmark::State& state) {
  nlohmann::ordered_json body{
      {"TitleId", PlayFabTitle::Id()}, {"Email", "parent@example.com"}, {"Password", "secret-1"}};
  auto task =
      transport.SendJsonAsync("POST", "/Client/LoginWithEmailAddress", body, std::nullopt, {});
  testing_support::StepUntil(setup.test(), [&] { return task.IsCompleted(); });
  if (!task.IsCompletedSuccessfully()) state.SkipWithError("the sign-in failed");
}

void BM_RoundTripOnAReusedConnection(benchmark::State& state) {
  testing_support::FakeBackendSetup setup;
  setup.backend().AddAccount("parent@example.com", "secret-1");
  WebMembershipTransport transport(PlayFabTitle::BaseUrl(), 15, false, false);
  SignInOnce(setup, transport, state);  // opens the connection
  for (auto _ : state) SignInOnce(setup, transport, state);
}
BENCHMARK(BM_RoundTripOnAReusedConnection)->Unit(benchmark::kMicrosecond);

void BM_RoundTripOnANewConnection(benchmark::State& state) {
  testing_support::FakeBackendSetup setup;
  setup.backend().AddAccount("parent@example.com", "secret-1");
  WebMembershipTransport transport(PlayFabTitle::BaseUrl(), 15, false, false);
  for (auto _ : state) {
    // A new client has an empty connection cache: TCP and the TLS handshake every time.
    state.PauseTiming();
    engine::HttpClient::ConfigureShared({setup.caBundle().string()});
    state.ResumeTiming();
    SignInOnce(setup, transport, state);
  }
}
BENCHMARK(BM_RoundTripOnANewConnection)->Unit(benchmark::kMicrosecond);

void BM_PollAnIdleClient(benchmark::State& state) {
  testing_support::FakeBackendSetup setup;
  auto& client = engine::HttpClient::Shared();
  for (auto _ : state) client.Poll();
}
BENCHMARK(BM_PollAnIdleClient)->Unit(benchmark::kNanosecond);

void BM_PollWithEightRequestsInFlight(benchmark::State& state) {
  testing_support::FakeBackendSetup setup;
  auto& client = engine::HttpClient::Shared();
  std::vector<std::shared_ptr<engine::HttpTransfer>> held;
  for (int i = 0; i < 8; ++i) {
    setup.backend().HoldNext("/Client/GetAccountInfo");
    engine::HttpRequest request;
    request.method = "POST";
    request.url = setup.backend().BaseUrl() + "/Client/GetAccountInfo";
    request.body = "{}";
    held.push_back(client.Send(request));
  }
  // Every request has arrived and waits for its reply while the client is polled.
  testing_support::StepUntil(setup.test(), [&] { return setup.backend().HeldCount() == 8; });
  if (setup.backend().HeldCount() != 8) state.SkipWithError("the requests did not arrive");
  for (auto _ : state) client.Poll();
  setup.backend().ReleaseHeld();
}
BENCHMARK(BM_PollWithEightRequestsInFlight)->Unit(benchmark::kNanosecond);

}  // namespace
