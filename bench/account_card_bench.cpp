#include <benchmark/benchmark.h>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/sprites.h"
#include "engine/uitk/panel.h"
#include "main/game_host.h"
#include "membership_ui/membership_account_view.h"
#include "support/test_runtime.h"

namespace {

// What the card's controller does every frame: the facts handed to the view again.
class EveryFrame final : public engine::Component {
 public:
  MembershipAccountView* view = nullptr;
  void Update() override {
    view->Present(false, false, false, true, true);
    view->SetState(false, std::nullopt);
    view->SetEmailVerification(MembershipEmailVerification::Unknown);
  }
};

struct CardRun {
  explicit CardRun(bool drawEveryFrame) {
    backend = &engine::HeadlessBackend::Install(test.runtime(), {1600, 900, drawEveryFrame});
    backend->SetSkipUnchangedFrames(false);
    engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
    view = MembershipAccountView::Create(nullptr);
    view->ActionRequested = [](const std::string&, const std::string&, std::string) {};
    engine::GameObject::Create("Controller")->AddComponent<EveryFrame>()->view = view;
    test.Step(30);
  }
  testing_support::TestRuntime test;
  engine::HeadlessBackend* backend = nullptr;
  MembershipAccountView* view = nullptr;
};

// A frame with the card on a 1600×900 screen, drawn into the software surface.
void BM_AccountCardDrawnFrame(benchmark::State& state) {
  CardRun run(true);
  for (auto _ : state) run.test.Step();
}
BENCHMARK(BM_AccountCardDrawnFrame)->Unit(benchmark::kMillisecond);

// The same frame where nothing is drawn: the controller's per-frame facts and the refit check.
void BM_AccountCardUndrawnFrame(benchmark::State& state) {
  CardRun run(false);
  for (auto _ : state) run.test.Step();
}
BENCHMARK(BM_AccountCardUndrawnFrame)->Unit(benchmark::kMicrosecond);

// A window resize: the card fits itself again and the panel lays the tree out anew.
void BM_AccountCardRefitAfterResize(benchmark::State& state) {
  CardRun run(false);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    engine::Screen::SetSize(wide ? 1601 : 1600, 900);
    run.test.Step();
    run.view->panel()->Refresh();
  }
}
BENCHMARK(BM_AccountCardRefitAfterResize)->Unit(benchmark::kMillisecond);

}  // namespace
