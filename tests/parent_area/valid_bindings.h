#pragma once

#include <memory>

#include "engine/async/task.h"
#include "parent_area/membership_parent_settings_bindings.h"

namespace parent_area_tests {

// A record that passes every check: what an app must fill at the least, and nothing more.
inline std::shared_ptr<MembershipParentSettingsBindings> ValidBindings() {
  auto bindings = std::make_shared<MembershipParentSettingsBindings>();
  bindings->AppId = "horlune";
  bindings->AppName = "Horlune";
  bindings->RateUrl = "https://store.example/apps/horlune";
  bindings->SoundEnabled = [] { return true; };
  bindings->SetSoundEnabled = [](bool) {};
  bindings->Language = [] { return std::string("English"); };
  bindings->SetLanguage = [](const std::string&) {};
  bindings->ConfirmParentAsync = [](engine::CancellationToken) { return engine::FromResult(true); };
  bindings->ShowSignIn = [] {};
  bindings->OpenExternal = [](const std::string&) {};
  bindings->ParentAreaVisibilityChanged = [](bool) {};
  return bindings;
}

}  // namespace parent_area_tests
