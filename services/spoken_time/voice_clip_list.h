#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The clips a voice has, as listed in its manifest "Language/<voice>/VoiceOvers/VoiceClips".
// The build makes one clip file per entry, so the list stands for the folders' contents: clip
// paths are relative to the voice's "VoiceOvers" folder ("Time/quarter_past",
// "Feedback/Positive/00", "CallAGrownUp").
class VoiceClipList {
 public:
  static std::string ManifestPath(std::string_view voiceCode);
  // The resource path of a listed clip ("Language/en/VoiceOvers/Time/quarter_past").
  static std::string ClipPath(std::string_view voiceCode, std::string_view clip);

  // The listed clip paths in manifest order; none, with a warning, when the manifest is missing
  // or malformed.
  static std::optional<std::vector<std::string>> Load(std::string_view voiceCode);
};
