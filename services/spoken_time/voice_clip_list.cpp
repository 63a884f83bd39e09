#include "services/spoken_time/voice_clip_list.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"

std::string VoiceClipList::ManifestPath(std::string_view voiceCode) {
  return "Language/" + std::string(voiceCode) + "/VoiceOvers/VoiceClips";
}

std::string VoiceClipList::ClipPath(std::string_view voiceCode, std::string_view clip) {
  return "Language/" + std::string(voiceCode) + "/VoiceOvers/" + std::string(clip);
}

std::optional<std::vector<std::string>> VoiceClipList::Load(std::string_view voiceCode) {
  const std::string path = ManifestPath(voiceCode);
  const std::optional<nlohmann::ordered_json> manifest = engine::Resources::LoadJson(path);
  if (!manifest) {
    engine::Log::Warning("No voice clip list \"" + path + "\"");
    return std::nullopt;
  }
  const auto clips = manifest->find("clips");
  if (!manifest->is_object() || clips == manifest->end() || !clips->is_object()) {
    engine::Log::Warning("The voice clip list \"" + path + "\" has no \"clips\" object");
    return std::nullopt;
  }
  std::vector<std::string> names;
  names.reserve(clips->size());
  for (const auto& [name, words] : clips->items()) names.push_back(name);
  return names;
}
