/*
 * Runs the parent account card inside the game from a single kept component. The card is made on
 * first use and rendered in Update, while SyncAccountModal shows an opaque blocker canvas whenever
 * the card is open. The steps that open, close or finish the card also sync at once, without
 * waiting for LateUpdate. Links from the card go through the parent gate, and two flags keep a
 * second link from starting meanwhile. Install has to come first: without a host the static entry
 * points do nothing or answer false.
 */
#include "membership_ui/orvane_membership_ui_host.h"

#include <utility>

#include "app/root/parent_area_hooks.h"
#include "engine/async/fire_and_forget.h"
#include "engine/core/game_object.h"
#include "engine/core/process_local.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "membership/membership_runtime.h"
#include "membership_ui/membership_account_modal.h"
#include "membership/links/membership_external_links.h"
#include "membership/operation/membership_operation_view.h"
#include "services/ui/ui_builder.h"

namespace {

// The page colour of the card, so the frame behind it never shows the game through.
constexpr engine::Color kBlockerColor{0.08f, 0.11f, 0.17f, 1.0f};

// Returns the slot itself, so Install and OnDestroy can write to it.
engine::Ref<OrvaneMembershipUiHost>& Installed() {
  static engine::ProcessLocal<engine::Ref<OrvaneMembershipUiHost>> host;
  return *host;
}

}  // namespace

OrvaneMembershipUiHost::OrvaneMembershipUiHost() = default;
OrvaneMembershipUiHost::~OrvaneMembershipUiHost() = default;

void OrvaneMembershipUiHost::Install() {
  // An unconfigured runtime leaves the slot empty, so a later call can still make the host.
  if (Installed() || !MembershipRuntime::IsConfigured()) return;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::GameObject::DontDestroyOnLoad(object);
  Installed() = object->AddComponent<OrvaneMembershipUiHost>();
}

OrvaneMembershipUiHost* OrvaneMembershipUiHost::Instance() {
  return Installed().get();
}

bool OrvaneMembershipUiHost::IsShowing() {
  OrvaneMembershipUiHost* host = Instance();
  return host && ((host->account_ && host->account_->IsOpen()) || host->gateOpen_);
}

engine::Task<bool> OrvaneMembershipUiHost::ConfirmSettingsParentAsync(
    engine::CancellationToken token) {
  OrvaneMembershipUiHost* host = Instance();
  if (!host) return engine::FromResult(false);
  return host->ConfirmParentAsync(std::move(token));
}

void OrvaneMembershipUiHost::OpenSettingsAccount() {
  OrvaneMembershipUiHost* host = Instance();
  if (!host) return;
  // Set before the card opens, so that any close from then on leads back to the parent area.
  host->accountReturnToSettings_ = true;
  host->Account().Open(false);
  host->SyncAccountModal();
}

void OrvaneMembershipUiHost::InstallSettingsEntry(engine::GameObject* /*controlPanels*/) {}

MembershipAccountModal& OrvaneMembershipUiHost::Account() {
  if (account_) return *account_;
  account_ = std::make_unique<MembershipAccountModal>(&transform(), this);
  // The callbacks capture this host, which owns the card.
  account_->OpenExternal = [this](const std::string& link) { OpenExternalLink(link); };
  account_->Finished = [this](const std::string& /*action*/, engine::CancellationToken token) {
    return FinishSharedAccountAsync(std::move(token));
  };
  account_->Closed = [this] { OnAccountClosed(); };
  return *account_;
}

void OrvaneMembershipUiHost::OnAccountClosed() {
  // Reading and clearing the flag in one step makes one close lead back once. The blocker is
  // synced before the parent area opens.
  const bool backToSettings = std::exchange(accountReturnToSettings_, false);
  SyncAccountModal();
  if (backToSettings) ParentAreaHooks::OpenAlreadyGated();
}

engine::Task<void> OrvaneMembershipUiHost::FinishSharedAccountAsync(
    engine::CancellationToken token) {
  account_->Hide();
  SyncAccountModal();
  MembershipOperationView::Finish(this);
  co_await ParentAreaHooks::FinishAccountAsync(std::move(token));
}

void OrvaneMembershipUiHost::Update() {
  if (account_) account_->Render();
}

void OrvaneMembershipUiHost::LateUpdate() {
  SyncAccountModal();
}

// The blocker is made on the first opening and afterwards only switched on and off. Its order is
// set again on each sync while open, but SetActive is called only on a change.
void OrvaneMembershipUiHost::SyncAccountModal() {
  const bool open = account_ && account_->IsOpen();
  if (open && !blocker_) MakeBlocker();
  if (!blocker_) return;
  if (open) blocker_->GetComponent<engine::Canvas>()->SetSortingOrder(kBlockerOrder);
  if (blocker_->activeSelf() != open) blocker_->SetActive(open);
}

// Opaque from its first frame: a see-through first frame would flash the lobby under the card.
void OrvaneMembershipUiHost::MakeBlocker() {
  engine::GameObject* object = engine::GameObject::Create(kBlockerName, &gameObject());
  ui::MakeCanvas(object, kBlockerOrder);
  ui::MakeImage(kBlockerImageName, object, ui::Fill(), "", kBlockerColor);
  blocker_ = object;
}

void OrvaneMembershipUiHost::OpenExternalLink(std::string link) {
  // A link requested while the gate or another link is open is dropped, not queued.
  if (gateOpen_ || externalLinkOpen_) return;
  engine::FireAndForget(OpenExternalLinkAsync(std::move(link)), "[Membership] outside link");
}

// The game's gate stands in front of every link that leaves the game from the card.
engine::Task<void> OrvaneMembershipUiHost::OpenExternalLinkAsync(std::string link) {
  externalLinkOpen_ = true;
  if (account_) account_->SetExternalNavigationBlocked(true);
  // The host can be destroyed while the link is awaited, so this reference is checked before any
  // member is touched again.
  engine::Ref<OrvaneMembershipUiHost> self(this);
  // Named, not a temporary of the co_await: this compiler destroys such temporaries twice.
  MembershipExternalLinks::ConfirmParent confirm = [self](engine::CancellationToken token) {
    return self ? self->ConfirmParentAsync(std::move(token)) : engine::FromResult(false);
  };
  engine::Task<bool> opening =
      MembershipExternalLinks::OpenAsync(this, std::move(link), std::move(confirm), lifetime_.Token());
  co_await opening;
  if (!self) co_return;
  externalLinkOpen_ = false;
  if (account_) account_->SetExternalNavigationBlocked(false);
}

void OrvaneMembershipUiHost::OnDestroy() {
  // Cancelling first tells a link still being opened to stop before the card is disposed.
  lifetime_.Cancel();
  if (account_) account_->Dispose();
  SyncAccountModal();
  MembershipOperationView::Close(this);
  // Only the registered host empties the slot; destroying another instance leaves it alone.
  if (Installed() == this) Installed() = nullptr;
}
