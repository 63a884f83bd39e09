#include "services/spoken_time/common_used.h"

#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/core/random.h"
#include "engine/platform/resources.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "services/spoken_time/audio_format.h"
#include "services/spoken_time/time_caption.h"
#include "services/spoken_time/time_values.h"
#include "services/spoken_time/voice_clip_list.h"

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

struct SpokenTimeState {
  std::optional<std::unordered_map<std::string, Clip>> audioList;
  std::optional<std::unordered_map<std::string, std::vector<std::string>>> generalCode;
  std::optional<AudioFormat::Table> audioCode;
  std::vector<Clip> audioReturn;
  std::string renameText;
  std::int32_t posFeedbackLength = 0;
  std::int32_t negFeedbackLength = 0;
};

SpokenTimeState& Current() {
  static engine::ProcessLocal<SpokenTimeState> state;
  return *state;
}

constexpr std::string_view kPhraseSlot = "%s";

std::string RuleTablePath(std::string_view code) {
  return "Language/" + std::string(code) + "/VoiceOvers/TimeAudioSetting";
}

bool IsClipFile(const std::string& path) {
  return engine::Resources::Resolve(path, {".wav", ".ogg"}).has_value();
}

// Praise and retry clips are named "00", "01", ... so a random index finds one.
std::string TwoDigitName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d", index);
  return name;
}

std::int32_t CountFeedbackClips(std::string_view voice, const std::vector<std::string>& clips,
                                std::string_view kind) {
  const std::string folder = "Feedback/" + std::string(kind) + "/";
  std::int32_t count = 0;
  for (const std::string& clip : clips) {
    if (clip.starts_with(folder) && IsClipFile(VoiceClipList::ClipPath(voice, clip))) ++count;
  }
  return count;
}

void AppendNamedClip(std::string_view name, bool warnWhenMissing) {
  SpokenTimeState& state = Current();
  if (state.audioList) {
    if (const auto found = state.audioList->find(std::string(name));
        found != state.audioList->end()) {
      state.audioReturn.push_back(found->second);
      return;
    }
  }
  if (warnWhenMissing) {
    engine::Log::Warning("Missing time clip " + CommonUsed::getLanguage() + " " +
                         std::string(name));
  }
}

TimeAudio Result() {
  const SpokenTimeState& state = Current();
  return TimeAudio{state.audioReturn, state.renameText};
}

void StartRequest() {
  Current().audioReturn.clear();
  Current().renameText.clear();
}

}  // namespace

std::string CommonUsed::getLanguage() {
  return LanguageCatalog::Current().Code;
}

std::string CommonUsed::getVoiceLanguage() {
  return LanguageCatalog::Current().AudioCode;
}

void CommonUsed::loadAudioSettingJson() {
  SpokenTimeState& state = Current();
  const std::string path = RuleTablePath(getLanguage());
  state.audioCode = AudioFormat::Table{};
  const std::optional<nlohmann::ordered_json> table = engine::Resources::LoadJson(path);
  if (!table) {
    throw std::runtime_error("The spoken-time rules \"" + path + "\" are missing or not JSON");
  }
  try {
    state.audioCode = AudioFormat::ParseTable(*table);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("The spoken-time rules \"" + path +
                             "\" are malformed: " + error.what());
  }
  const auto general = state.audioCode->find("General");
  if (general == state.audioCode->end()) return;
  state.generalCode.emplace();
  for (const AudioFormat& row : general->second) {
    if (!row.text) throw std::runtime_error("A phrase of \"" + path + "\" has no \"text\"");
    if (!state.generalCode->emplace(*row.text, row.sounds).second) {
      throw std::runtime_error("The phrase \"" + *row.text + "\" of \"" + path +
                               "\" is there twice");
    }
  }
}

std::vector<std::string> CommonUsed::TimeClipPaths() {
  const std::string voice = getVoiceLanguage();
  std::vector<std::string> paths;
  const std::optional<std::vector<std::string>> clips = VoiceClipList::Load(voice);
  if (!clips) return paths;
  for (const std::string& clip : *clips) {
    if (clip.starts_with("Time/")) paths.push_back(VoiceClipList::ClipPath(voice, clip));
  }
  return paths;
}

void CommonUsed::loadTimeAudio() {
  SpokenTimeState& state = Current();
  const std::string voice = getVoiceLanguage();
  state.audioList.emplace();
  int missing = 0;
  std::string firstMissing;
  for (const std::string& path : TimeClipPaths()) {
    // The splash loads these ahead; looking for their files again would cost the lobby's first
    // frame a walk of the resources per clip.
    Clip loaded = engine::AudioClips::Loaded(path);
    if (!loaded && IsClipFile(path)) loaded = engine::AudioClips::Load(path);
    if (!loaded) {
      if (missing++ == 0) firstMissing = path;
      continue;
    }
    (*state.audioList)[loaded->name()] = std::move(loaded);
  }
  if (missing > 0) {
    engine::Log::Warning("Voice " + voice + " lacks " + std::to_string(missing) +
                         " time clips, the first being \"" + firstMissing + "\"");
  }
}

void CommonUsed::FollowGameLanguage() {
  LanguageSetting::TableLoaded().Connect([] {
    loadAudioSettingJson();
    getFeedbackLength();
  });
}

void CommonUsed::getFeedbackLength() {
  SpokenTimeState& state = Current();
  const std::string voice = getVoiceLanguage();
  const std::optional<std::vector<std::string>> clips = VoiceClipList::Load(voice);
  const std::vector<std::string> none;
  state.posFeedbackLength = CountFeedbackClips(voice, clips ? *clips : none, "Positive");
  state.negFeedbackLength = CountFeedbackClips(voice, clips ? *clips : none, "Negative");
}

TimeAudio CommonUsed::getAudioList(std::string_view audioName) {
  StartRequest();
  getTimeAudio(audioName);
  return Result();
}

TimeAudio CommonUsed::getAudioList(std::span<const float> finalAngle, bool isNoon,
                                   std::string_view mode) {
  StartRequest();
  getTimeAudio(finalAngle, isNoon, mode);
  return Result();
}

TimeAudio CommonUsed::getAudioList(std::string_view audioName, std::span<const float> finalAngle,
                                   bool isNoon, std::string_view mode) {
  StartRequest();
  const SpokenTimeState& state = Current();
  const std::vector<std::string>* entries = nullptr;
  if (state.generalCode) {
    if (const auto found = state.generalCode->find(std::string(audioName));
        found != state.generalCode->end()) {
      entries = &found->second;
    }
  }
  if (!entries) {
    engine::Log::Warning("Missing time phrase " + getLanguage() + " " + std::string(audioName));
    return Result();
  }
  for (const std::string& entry : *entries) {
    if (entry == kPhraseSlot) {
      getTimeAudio(finalAngle, isNoon, mode);
    } else {
      AppendNamedClip(entry, false);
    }
  }
  return Result();
}

void CommonUsed::getTimeAudio(std::string_view audioName) {
  AppendNamedClip(audioName, true);
}

void CommonUsed::getTimeAudio(std::span<const float> finalAngle, bool isNoon,
                              std::string_view mode) {
  SpokenTimeState& state = Current();
  state.renameText.clear();
  if (finalAngle.size() < 2) {
    engine::Log::Warning("A spoken time needs the minute and the hour angle");
    return;
  }
  const TimeValues time = TimeValues::FromAngles(finalAngle[0], finalAngle[1], isNoon);
  if (!state.audioCode) return;
  const auto rows = state.audioCode->find(std::string(mode));
  if (rows == state.audioCode->end()) return;
  const AudioFormat* rule = AudioFormat::FirstFitting(rows->second, time);
  if (!rule) return;
  for (const std::string& sound : rule->sounds) AppendNamedClip(time.FillClipName(sound), true);
  if (rule->text) {
    state.renameText =
        TimeCaption::Build(*rule->text, time, getLanguage(), LanguageSetting::getTranslate);
  }
}

std::shared_ptr<engine::AudioClip> CommonUsed::feedbackClip(std::string_view feedback) {
  const SpokenTimeState& state = Current();
  const std::int32_t count =
      feedback == "Positive" ? state.posFeedbackLength : state.negFeedbackLength;
  if (count <= 0) return nullptr;
  const std::string name = TwoDigitName(engine::Random::Range(0, count));
  const std::string path =
      VoiceClipList::ClipPath(getVoiceLanguage(), "Feedback/" + std::string(feedback) + "/" + name);
  return engine::AudioClips::Load(path);
}

std::shared_ptr<engine::AudioClip> CommonUsed::askAdultHelps() {
  return engine::AudioClips::Load(VoiceClipList::ClipPath(getVoiceLanguage(), "CallAGrownUp"));
}

std::int32_t CommonUsed::posFeedbackLength() {
  return Current().posFeedbackLength;
}

std::int32_t CommonUsed::negFeedbackLength() {
  return Current().negFeedbackLength;
}
