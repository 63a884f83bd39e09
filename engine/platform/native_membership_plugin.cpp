#include "engine/platform/native_membership_plugin.h"

#include "engine/core/process_state.h"
#include "engine/platform/desktop_membership_plugin.h"

namespace engine {
namespace {

std::shared_ptr<NativeMembershipPlugin>& Installed() {
  static std::shared_ptr<NativeMembershipPlugin> plugin;
  return plugin;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { Installed().reset(); }), true);

}  // namespace

NativeMembershipPlugin& NativeMembershipPlugin::Current() {
  static_cast<void>(kResetRegistered);
  if (!Installed()) Installed() = std::make_shared<DesktopMembershipPlugin>();
  return *Installed();
}

void NativeMembershipPlugin::Install(std::shared_ptr<NativeMembershipPlugin> plugin) {
  Installed() = std::move(plugin);
}

}  // namespace engine
