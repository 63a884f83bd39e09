#include "membership/cloudsave/zov_cloud_save.h"

#include "app/player/profile_json.h"

void ZovCloudSave::Loaded(const std::optional<nlohmann::ordered_json>&) {}

void ZovCloudSave::Saved() {}

std::string ZovCloudSave::LocalJson(const GameUser& user) {
  return ProfileJson::Write(ProfileJson::ToJson(user));
}

bool ZovCloudSave::HasDurableCurrentSnapshot() {
  return false;
}
