#include "games/time_puzzle_main/puzzle_design.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/core/log_text.h"

namespace {

bool ReadPlace(const nlohmann::ordered_json& value, engine::Vec2& place) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return false;
  place = {value[0].get<float>(), value[1].get<float>()};
  return std::isfinite(place.x) && std::isfinite(place.y) &&
         std::abs(place.x) <= PuzzleDesign::kFarthestPlace &&
         std::abs(place.y) <= PuzzleDesign::kFarthestPlace;
}

}  // namespace

std::optional<PuzzleDesign> PuzzleDesign::Load(std::string_view name) {
  const std::string path = std::string(kFolder) + std::string(name) + "/Design";
  const std::optional<nlohmann::ordered_json> manifest = engine::Resources::LoadJson(path);
  if (!manifest || !manifest->is_object() || !manifest->contains("sprites") ||
      !(*manifest)["sprites"].is_array()) {
    engine::Log::Warning("Puzzle design without a readable manifest: " + path);
    return std::nullopt;
  }
  PuzzleDesign design;
  design.name = std::string(name);
  const nlohmann::ordered_json places =
      manifest->contains("places") ? (*manifest)["places"] : nlohmann::ordered_json::object();
  for (const auto& sprite : (*manifest)["sprites"]) {
    if (!sprite.is_string()) {
      engine::Log::Warning("Puzzle design " + path + " names a sprite that is not a text");
      return std::nullopt;
    }
    const std::string spriteName = sprite.get<std::string>();
    engine::Vec2 place;
    if (places.is_object() && places.contains(spriteName) &&
        !ReadPlace(places[spriteName], place)) {
      engine::Log::Warning("Puzzle design " + path + " has a bad place for " +
                           engine::LogSafe(spriteName));
      return std::nullopt;
    }
    design.sprites.push_back(spriteName);
    design.places.push_back(place);
  }
  if (design.sprites.size() < 3) {
    engine::Log::Warning("Puzzle design " + path + " needs a base and both hands");
    return std::nullopt;
  }
  return design;
}

std::string PuzzleDesign::SpritePath(std::size_t index) const {
  return std::string(kFolder) + name + "/" + sprites.at(index);
}
