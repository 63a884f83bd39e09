#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "services/language/voice_pack.h"

namespace engine {
class AudioClip;
template <typename T>
class AssetOperation;
}  // namespace engine

// Voice packs for languages whose clips do not ship with the game: downloaded through the
// asset-pack service, kept loaded for the rest of the run, and remembered in the preference
// "VoicePackReady." + voice code.
class LanguagePackLoader {
 public:
  using Progress = std::function<void(float fraction)>;
  using OnError = std::function<void(const std::string& message)>;
  using ClipLoad = std::shared_ptr<engine::AssetOperation<std::shared_ptr<engine::AudioClip>>>;

  static constexpr const char* ReadyPrefix = "VoicePackReady.";
  static constexpr const char* kNotOnServer = "This language is not on the download server yet.";
  static constexpr const char* kDownloadFailed =
      "Download failed. Check the connection and try again.";
  static constexpr const char* kDidNotLoad = "The language pack did not load.";

  // The packs loaded in this run, by voice code.
  static std::map<std::string, std::shared_ptr<const VoicePack>>& Loaded();
  // Every clip load stays open under label + address, so its clip stays in memory.
  static std::map<std::string, ClipLoad>& Handles();

  // The pack was downloaded and loaded once; says nothing about this run.
  static bool IsReady(std::string_view audioCode);
  static std::shared_ptr<const VoicePack> PackFor(std::string_view audioCode);
  // Makes a pack that is on the device available without downloading.
  static bool TryLoadCached(std::string_view audioCode);
  // Run on a scene component. Success is a final progress of 1 with no error; a failure is
  // exactly one error message.
  static engine::Routine Download(std::string audioCode, Progress progress, OnError onError);

  // Loads every clip of a cached label; none when its clips cannot be listed.
  static std::shared_ptr<VoicePack> LoadLabel(const std::string& label);
  static void AddClip(VoicePack& pack, std::string address,
                      std::shared_ptr<engine::AudioClip> clip);

 private:
  static std::string ReadyKey(std::string_view audioCode);
};
