#include "services/player/cloud_save_hooks.h"

#include <utility>

#include "engine/core/process_local.h"
#include "services/player/profile_json.h"

namespace {

std::unique_ptr<CloudSaveHooks>& Installed() {
  static engine::ProcessLocal<std::unique_ptr<CloudSaveHooks>> hooks;
  return *hooks;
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
