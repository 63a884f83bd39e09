#include "engine/audio/audio_clips.h"

#include <map>
#include <string>

#include "engine/audio/audio_clip_reader.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static ProcessLocal<std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>> cache;
  return *cache;
}

// Control characters are shown as '?' so that a strange path cannot forge log lines.
std::string Printable(std::string_view path) {
  std::string text(path);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

std::string LastPart(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
  if (auto cached = Loaded(path)) return cached;
  auto file = Resources::Resolve(path, {".wav", ".ogg"});
  if (!file) {
    Log::Warning("Audio clip \"" + Printable(path) + "\" not found");
    return nullptr;
  }
  std::string error;
  auto clip = AudioClipReader::Read(*file, LastPart(path), error);
  if (!clip) {
    Log::Warning("Audio clip \"" + Printable(path) + "\" cannot be read: " + error);
    return nullptr;
  }
  Cache().emplace(std::string(path), clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClips::Loaded(std::string_view path) {
  auto cached = Cache().find(path);
  return cached != Cache().end() ? cached->second : nullptr;
}

}  // namespace engine
