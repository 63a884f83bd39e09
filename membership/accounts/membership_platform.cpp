#include "membership/accounts/membership_platform.h"

#include "engine/core/process_state.h"

namespace membership_platform {
namespace {

bool& Android() {
  static bool android = false;
  return android;
}

const bool kResetRegistered = (engine::ProcessState::AddResetHook([] { Android() = false; }), true);

}  // namespace

bool OnAndroid() {
  static_cast<void>(kResetRegistered);
  return Android();
}

void SetOnAndroidForTesting(bool android) {
  static_cast<void>(kResetRegistered);
  Android() = android;
}

}  // namespace membership_platform
