#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation_source.h"
#include "engine/async/task.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/input/i_control_parent.h"

class MembershipAccountModal;
class ParentAuth;

// The game's membership UI host, on its own kept object: it owns the parent account card,
// renders it every frame, blocks the game's canvases behind it, shows the game's own parent gate
// above the membership screens, opens outside links for the card and hands a finished account
// step on to the parent area.
class OrvaneMembershipUiHost final : public engine::Component, public IControlParent {
 public:
  static constexpr char kObjectName[] = "OrvaneMembershipUiHost";
  static constexpr char kBlockerName[] = "ParentAccountInputBlocker";
  static constexpr char kBlockerImageName[] = "BlockBackgroundTouches";
  static constexpr int kBlockerOrder = 32760;
  static constexpr int kGateOrder = 32767;
  // Frames the gate may take to appear before the wait gives up.
  static constexpr int kGateAppearFrames = 4;

  OrvaneMembershipUiHost();
  ~OrvaneMembershipUiHost() override;

  // Makes the host once, and only while the membership runtime is configured.
  static void Install();
  static OrvaneMembershipUiHost* Instance();
  // The card is open or the gate is shown for the host.
  static bool IsShowing();
  // The parent area's gate: false at once without a host.
  static engine::Task<bool> ConfirmSettingsParentAsync(engine::CancellationToken token);
  // The parent area's sign-in: opens the card and goes back to the parent area when it closes.
  static void OpenSettingsAccount();
  // The settings screen's last start step; this game adds nothing there.
  static void InstallSettingsEntry(engine::GameObject* controlPanels);

  // The game's gate passed: the pending question is answered true, once.
  void updateActionParent() override;

  // The card, made on first use; tests and the benchmark reach it here.
  MembershipAccountModal& Account();
  bool HasAccount() const { return account_ != nullptr; }
  engine::GameObject* Blocker() const { return blocker_.get(); }
  bool GateOpen() const { return gateOpen_; }
  bool ExternalLinkOpen() const { return externalLinkOpen_; }
  // Shows the game's gate above the membership screens and waits for its verdict.
  engine::Task<bool> ConfirmParentAsync(engine::CancellationToken token);

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct GateWait;

  void SyncAccountModal();
  void MakeBlocker();
  void OnAccountClosed();
  void OpenExternalLink(std::string link);
  engine::Task<void> OpenExternalLinkAsync(std::string link);
  engine::Task<void> FinishSharedAccountAsync(engine::CancellationToken token);
  engine::Task<bool> PollGateAsync(GateWait& wait, engine::CancellationToken token);
  void EndGateWait(GateWait& wait, const engine::CancellationToken& token);

  engine::CancellationSource lifetime_;
  std::unique_ptr<MembershipAccountModal> account_;
  engine::Ref<engine::GameObject> blocker_;
  bool accountReturnToSettings_ = false;
  bool externalLinkOpen_ = false;
  bool gateOpen_ = false;
  std::optional<engine::TaskCompletionSource<bool>> parentAnswer_;
  engine::Ref<ParentAuth> activeParentGate_;
};
