#include "services/shell/scene_art.h"

#include <map>

#include "engine/core/process_local.h"
#include "engine/platform/resources.h"
#include "services/player/game_user_manager.h"

namespace {

std::map<std::string, SceneArt::Lister, std::less<>>& Lists() {
  static engine::ProcessLocal<std::map<std::string, SceneArt::Lister, std::less<>>> lists;
  return *lists;
}

void AddFolder(std::string_view folder, std::vector<std::string>& art) {
  for (std::string& path : engine::Resources::List(folder, {".svg", ".png"}))
    art.push_back(std::move(path));
}

}  // namespace

void SceneArt::Register(std::string scene, Lister art) {
  Lists()[std::move(scene)] = art;
}

std::vector<std::string> SceneArt::Of(std::string_view scene) {
  auto list = Lists().find(scene);
  if (list == Lists().end() || !list->second) return {};
  return list->second();
}

std::vector<std::string> SceneArt::Gather(std::initializer_list<std::string_view> entries) {
  std::vector<std::string> art;
  for (std::string_view entry : entries) {
    if (entry.ends_with('/')) {
      AddFolder(entry.substr(0, entry.size() - 1), art);
    } else {
      art.emplace_back(entry);
    }
  }
  return art;
}

std::vector<std::string> SceneArt::WithChosenClockFace(std::vector<std::string> art) {
  const PlayerProfile* child = GameUserManager::SelectedPlayer();
  AddFolder("Clocks/Clock_" + std::to_string(child ? child->clockUI : 1), art);
  return art;
}
