#include "app/player/profile_file.h"

#include <ctime>

#include "app/player/profile_json.h"
#include "engine/core/clock.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/data_folder.h"

namespace {

std::string UtcStamp() {
  std::time_t seconds = std::chrono::system_clock::to_time_t(engine::Clocks::Current().UtcNow());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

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

std::filesystem::path ProfileFile::SetAside(engine::FileSystem& files) {
  std::string stem = "PlayerProfile.json.corrupt-" + UtcStamp();
  std::filesystem::path kept = Folder() / stem;
  for (int copy = 2; files.Exists(kept); ++copy) {
    kept = Folder() / (stem + "-" + std::to_string(copy));
  }
  files.Move(Path(), kept);
  return kept;
}
