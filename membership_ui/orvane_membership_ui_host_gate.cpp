// The game's own parent gate, lifted above the membership screens while the host waits for it.

#include <utility>

#include "app/gate/parent_auth.h"
#include "app/root/central_control.h"
#include "engine/async/operation_canceled.h"
#include "engine/render/canvas.h"
#include "membership_ui/orvane_membership_ui_host.h"

// What one wait changed on the gate's outermost canvas, to give it back afterwards.
struct OrvaneMembershipUiHost::GateWait {
  engine::Ref<engine::Canvas> canvas;
  engine::Canvas::RenderMode priorMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
  int priorOrder = 0;
  engine::Task<bool> answer = engine::FromResult(false);
};

namespace {

// The last canvas on the way up from the gate, inactive ones included: the one that decides
// where the whole gate is drawn.
engine::Canvas* OutermostCanvas(engine::GameObject& gate) {
  engine::Canvas* outermost = nullptr;
  for (engine::GameObject* object = &gate; object; object = object->parent())
    if (auto* canvas = object->GetComponent<engine::Canvas>()) outermost = canvas;
  return outermost;
}

}  // namespace

void OrvaneMembershipUiHost::updateActionParent() {
  // A late or repeated pass finds the question answered, or none, and changes nothing.
  if (parentAnswer_) parentAnswer_->TrySetResult(true);
}

engine::Task<bool> OrvaneMembershipUiHost::ConfirmParentAsync(engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  CentralControl* root = CentralControl::Instance();
  if (gateOpen_ || !root || !root->parentAuth()) co_return false;
  gateOpen_ = true;
  activeParentGate_ = root->parentAuth();
  parentAnswer_.emplace();
  GateWait wait;
  wait.answer = parentAnswer_->GetTask();
  if (engine::Canvas* canvas = OutermostCanvas(activeParentGate_->gameObject())) {
    wait.canvas = canvas;
    wait.priorMode = canvas->renderMode();
    wait.priorOrder = canvas->sortingOrder();
    canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kGateOrder);
  }
  SyncAccountModal();
  activeParentGate_->readyAuth(this);
  engine::Ref<OrvaneMembershipUiHost> self(this);
  std::exception_ptr failure;
  bool passed = false;
  try {
    passed = co_await PollGateAsync(wait, token);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) self->EndGateWait(wait, token);
  if (failure) std::rethrow_exception(failure);
  co_return passed;
}

// The answer is read before the gate's visibility: the gate hides itself before it reports a
// pass, so a pass is never taken for a close.
engine::Task<bool> OrvaneMembershipUiHost::PollGateAsync(GateWait& wait,
                                                         engine::CancellationToken token) {
  engine::Ref<OrvaneMembershipUiHost> self(this);
  bool observed = activeParentGate_->gameObject().activeInHierarchy();
  for (int frame = 0;; ++frame) {
    if (wait.answer.IsCompleted()) co_return wait.answer.Result();
    token.ThrowIfCancellationRequested();
    if (!self || !self->activeParentGate_) co_return false;
    const bool active = self->activeParentGate_->gameObject().activeInHierarchy();
    if (observed && !active) co_return false;
    if (!observed && frame >= kGateAppearFrames) co_return false;
    observed = observed || active;
    co_await engine::YieldFrame();
  }
}

void OrvaneMembershipUiHost::EndGateWait(GateWait& wait, const engine::CancellationToken& token) {
  ParentAuth* gate = activeParentGate_.get();
  if (token.IsCancellationRequested() && gate && gate->gameObject().activeInHierarchy())
    gate->popOutButton();
  if (wait.canvas) {
    wait.canvas->SetRenderMode(wait.priorMode);
    wait.canvas->SetSortingOrder(wait.priorOrder);
  }
  parentAnswer_.reset();
  activeParentGate_ = nullptr;
  gateOpen_ = false;
  SyncAccountModal();
}
