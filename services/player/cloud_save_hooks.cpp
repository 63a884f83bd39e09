#include "services/player/cloud_save_hooks.h"

#include <utility>

#include "engine/core/process_state.h"
#include "services/player/profile_json.h"

namespace {

std::unique_ptr<CloudSaveHooks>& Installed() {
  static std::unique_ptr<CloudSaveHooks> hooks;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Installed().reset(); }), true);
  static_cast<void>(resetRegistered);
  return hooks;
}

}  // namespace

void CloudSaveHooks::Loaded(const std::optional<nlohmann::ordered_json>&) {}

void CloudSaveHooks::Saved() {}

std::string CloudSaveHooks::LocalJson(const GameUser& user) {
  return ProfileJson::Write(ProfileJson::ToJson(user));
}

bool CloudSaveHooks::HasDurableCurrentSnapshot() {
  return false;
}

CloudSaveHooks& CloudSaveHooks::Current() {
  static CloudSaveHooks localOnly;
  return Installed() ? *Installed() : localOnly;
}

void CloudSaveHooks::Install(std::unique_ptr<CloudSaveHooks> hooks) {
  Installed() = std::move(hooks);
}
