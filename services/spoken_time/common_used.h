#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

// What a spoken-time request gives: the clips in playing order and the written caption.
struct TimeAudio {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::string caption;
};

// The game's one spoken-time service, all static: it says clock times and phrases from the current
// voice's clips with the current language's rule table, picks praise and retry clips, and tells
// everyone the current language and voice codes. Main thread only.
class CommonUsed {
 public:
  // The interface language code of the current catalog row ("zh-Hant").
  static std::string getLanguage();
  // The code whose voice clips the current row speaks with ("zh-Hans" for "zh-Hant").
  static std::string getVoiceLanguage();

  // Loads "Language/<code>/VoiceOvers/TimeAudioSetting": the rule table and, when it has
  // "General", the phrase table. Throws std::runtime_error when the table is missing or malformed;
  // the rule table is then empty (a bad phrase row keeps the phrases read before it).
  static void loadAudioSettingJson();
  // Rebuilds the time-clip map from the current voice's clips.
  static void loadTimeAudio();
  // The clips loadTimeAudio loads for the current voice, to be loaded ahead.
  static std::vector<std::string> TimeClipPaths();
  // Recounts the current voice's praise and retry clips.
  static void getFeedbackLength();
  // From now on every loaded language table brings its rule table and feedback counts along.
  static void FollowGameLanguage();

  // One clip by name.
  static TimeAudio getAudioList(std::string_view audioName);
  // The spoken time of the hand angles (finalAngle[0] minute hand, [1] hour hand of the whole
  // hour) under the rule key `mode`.
  static TimeAudio getAudioList(std::span<const float> finalAngle, bool isNoon,
                                std::string_view mode);
  // The phrase `audioName` with the spoken time in its "%s" slot.
  static TimeAudio getAudioList(std::string_view audioName, std::span<const float> finalAngle,
                                bool isNoon, std::string_view mode);

  // The steps behind getAudioList: they append to the request's clips and set its caption.
  static void getTimeAudio(std::string_view audioName);
  static void getTimeAudio(std::span<const float> finalAngle, bool isNoon, std::string_view mode);

  // A random praise ("Positive") or retry (any other kind) clip; null when the voice has none.
  static std::shared_ptr<engine::AudioClip> feedbackClip(std::string_view feedback);
  // The parent gate's call for a grown-up; null when the voice has none.
  static std::shared_ptr<engine::AudioClip> askAdultHelps();

  static std::int32_t posFeedbackLength();
  static std::int32_t negFeedbackLength();
};
