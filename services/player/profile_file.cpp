#include "services/player/profile_file.h"

#include <ctime>

#include "services/player/profile_json.h"
#include "engine/core/clock.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/data_folder.h"

std::filesystem::path ProfileFile::Folder() {
  return engine::DataFolder::Path() / "Player";
}

std::filesystem::path ProfileFile::Path() {
  return Folder() / "PlayerProfile.json";
}

std::filesystem::path ProfileFile::BackupPath() {
  return Folder() / "PlayerProfile.json.bak";
}

ProfileFile::Contents ProfileFile::Read(engine::FileSystem& files,
                                        const std::filesystem::path& file) {
  std::string text = files.ReadText(file, kMaxBytes);
  nlohmann::ordered_json json = engine::json::ParseStrict(text);
  GameUser user = ProfileJson::ReadUser(json);
  if (!user.players || user.players->empty()) {
    throw engine::json::JsonError("it holds no players");
  }
  return Contents{std::move(user), std::move(json), std::move(text)};
}
