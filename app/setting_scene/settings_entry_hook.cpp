#include "app/setting_scene/settings_entry_hook.h"

#include <utility>

#include "engine/core/process_state.h"

namespace {

SettingsEntryHook::Receiver& Installed() {
  static SettingsEntryHook::Receiver receiver;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Installed() = nullptr; }), true);
  static_cast<void>(resetRegistered);
  return receiver;
}

}  // namespace

void SettingsEntryHook::Install(Receiver receiver) {
  Installed() = std::move(receiver);
}

void SettingsEntryHook::Call(engine::GameObject* controlPanels) {
  if (Installed()) Installed()(controlPanels);
}
