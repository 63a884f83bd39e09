#pragma once

#include <memory>
#include <string>

namespace engine {

// The maker's membership plug-in as the game reaches it: one JSON request in through Request,
// and later, on the main thread, one JSON answer to the receiver named by "initialize"
// (delivered through NativeMessages). Desktop builds get DesktopMembershipPlugin.
class NativeMembershipPlugin {
 public:
  virtual ~NativeMembershipPlugin() = default;

  virtual bool IsSupported() = 0;
  // Throws when the request cannot be taken at all.
  virtual void Request(const std::string& json) = 0;

  static NativeMembershipPlugin& Current();
  // A null plug-in restores the desktop one; a process-state reset does too.
  static void Install(std::shared_ptr<NativeMembershipPlugin> plugin);
};

}  // namespace engine
