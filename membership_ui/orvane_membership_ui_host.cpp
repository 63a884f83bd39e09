#include "membership_ui/orvane_membership_ui_host.h"

#include <utility>

#include "app/setting_scene/settings_entry_hook.h"

void OrvaneMembershipUiHost::Install() {
  SettingsEntryHook::Install(InstallSettingsEntry);
}

void OrvaneMembershipUiHost::InstallSettingsEntry(engine::GameObject* /*controlPanels*/) {}

void OrvaneMembershipUiHost::AwaitParentGate(Answer answer) {
  pending_ = std::move(answer);
}

void OrvaneMembershipUiHost::updateActionParent() {
  if (!pending_) return;
  // Taken out first, so an answer that asks again is not lost.
  Answer answer = std::exchange(pending_, nullptr);
  answer(true);
}
