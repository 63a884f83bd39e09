#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/lobby/main_scene.h"
#include "app/root/central_control_object.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "membership/operation/membership_operation_view.h"
#include "support/test_runtime.h"

namespace {

enum class Overlay { None, Filling, StillMessage, Closed };
enum class Frames { Every, Changed };

// The lobby at 1600×900 under the app root's overlays, with the operation overlay on top of it
// as asked: every frame drawn, or only a frame that differs from the last, as in a window.
void LobbyFrames(benchmark::State& state, Overlay overlay, Frames frames) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend& backend =
      engine::HeadlessBackend::Install(test.runtime(), {1600, 900, true});
  backend.SetSkipUnchangedFrames(frames == Frames::Changed);
  engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
  engine::SceneManager::Register("OverlayBenchRoot", [] { BuildCentralControl(); });
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  test.runtime().LoadSceneNow("OverlayBenchRoot");
  test.runtime().LoadSceneNow(kMainSceneName);
  engine::GameObject* owner = engine::GameObject::Create("Owner");
  engine::GameObject::DontDestroyOnLoad(owner);
  if (overlay == Overlay::Filling)
    MembershipOperationView::Begin(
        owner, "Connecting your account",
        "We're securely updating your Pellmoor + account. Please keep the app open.",
        OnlyIfIdle::No);
  if (overlay == Overlay::Closed) {
    MembershipOperationView::ShowMessage(owner,
                                         MembershipOperationMessage::ForError("cloud_conflict"));
    MembershipOperationView::Close(owner);
  }
  if (overlay == Overlay::StillMessage)
    MembershipOperationView::ShowMessage(owner,
                                         MembershipOperationMessage::ForError("cloud_conflict"));
  test.Step(120);
  // Now and then the lobby itself changes, and everything above it is drawn again: those frames
  // are counted apart from the rest, and the middle frame shows what most frames cost.
  std::vector<double> drawn, undrawn;
  for (auto _ : state) {
    int before = backend.framesPresented();
    auto start = std::chrono::steady_clock::now();
    test.Step();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    (backend.framesPresented() != before ? drawn : undrawn).push_back(ms);
  }
  auto middle = [](std::vector<double>& frames) {
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    return frames[frames.size() / 2];
  };
  if (!drawn.empty()) {
    state.counters["drawn"] = static_cast<double>(drawn.size());
    state.counters["drawn_median_ms"] = middle(drawn);
    state.counters["drawn_worst_ms"] = *std::max_element(drawn.begin(), drawn.end());
  }
  if (!undrawn.empty()) state.counters["undrawn_median_us"] = middle(undrawn) * 1e3;
}

// Drawn frames: the lobby alone against the lobby under the overlay whose bar slides every frame.
void BM_LobbyDrawnFrame(benchmark::State& state) {
  LobbyFrames(state, Overlay::None, Frames::Every);
}
BENCHMARK(BM_LobbyDrawnFrame)->Unit(benchmark::kMillisecond);

void BM_LobbyDrawnFrameUnderFillingOverlay(benchmark::State& state) {
  LobbyFrames(state, Overlay::Filling, Frames::Every);
}
BENCHMARK(BM_LobbyDrawnFrameUnderFillingOverlay)->Unit(benchmark::kMillisecond);

// Frames that draw nothing new: the still lobby alone against the still lobby under a message.
void BM_LobbyUndrawnFrame(benchmark::State& state) {
  LobbyFrames(state, Overlay::None, Frames::Changed);
}
BENCHMARK(BM_LobbyUndrawnFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyUndrawnFrameUnderMessage(benchmark::State& state) {
  LobbyFrames(state, Overlay::StillMessage, Frames::Changed);
}
BENCHMARK(BM_LobbyUndrawnFrameUnderMessage)->Unit(benchmark::kMicrosecond);

// The overlay made once and closed again, as it stays for the rest of the run.
void BM_LobbyUndrawnFrameWithClosedOverlay(benchmark::State& state) {
  LobbyFrames(state, Overlay::Closed, Frames::Changed);
}
BENCHMARK(BM_LobbyUndrawnFrameWithClosedOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace
