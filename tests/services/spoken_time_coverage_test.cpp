#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "games/time_puzzle/time_puzzle_control.h"
#include "games/time_puzzle_main/puzzle_design.h"
#include "services/spoken_time/audio_format.h"
#include "services/spoken_time/common_used.h"
#include "services/spoken_time/time_caption.h"
#include "services/spoken_time/time_values.h"
#include "services/spoken_time/voice_clip_list.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

// Walks the game's own rule tables and voice manifests: every time of the day in every mode and
// language must find a rule, write a caption and name only clips that the voice lists, and the
// build must have made every listed clip.
namespace {

const char* const kModes[] = {"_24Hour", "AMPMNormal", "AMPMSimple", "QuizTime", "StopTime"};
const char* const kPhrasesWithTheTime[] = {"TimeQuiz", "TimeQuiz2", "TimeSet",
                                           "TimeSet2", "TimeStop",  "TimeStop2"};
const char* const kPhrasesWithoutTheTime[] = {"TimeTell", "HourHand", "MinuteHand"};

// The games pass the half of the day only in the two modes that say it.
bool PassesHalfOfDay(std::string_view mode) {
  return mode == "_24Hour" || mode == "AMPMNormal";
}

AudioFormat::Table RulesOf(const std::string& code) {
  const auto json =
      engine::Resources::LoadJson("Language/" + code + "/VoiceOvers/TimeAudioSetting");
  if (!json) throw std::runtime_error("no rule table for " + code);
  return AudioFormat::ParseTable(*json);
}

std::set<std::string> TimeClipsOf(const std::vector<std::string>& manifest) {
  std::set<std::string> names;
  for (const std::string& clip : manifest) {
    if (clip.starts_with("Time/")) names.insert(clip.substr(5));
  }
  return names;
}

// The clips the clock puzzle asks for by name rather than through a rule table: what each
// design's pieces and hands are called when picked up, and the praise for a finished clock.
std::set<std::string> ClipsThePuzzleSays() {
  std::set<std::string> names{TimePuzzleControl::kMadeAClockClip};
  const std::filesystem::path designs = engine::Resources::Root() / "PuzzlePieces";
  for (const auto& folder : std::filesystem::directory_iterator(designs)) {
    const auto design = PuzzleDesign::Load(folder.path().filename().string());
    if (!design) throw std::runtime_error("unreadable design " + folder.path().string());
    for (std::size_t i = 1; i < design->sprites.size(); ++i)
      names.insert(TimePuzzleControl::PickUpClipName(design->sprites[i]));
  }
  return names;
}

std::string Clock(int hour, int minute) {
  return std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
}

class SpokenTimeCoverageTest : public ::testing::Test {
 protected:
  void UseLanguage(const LanguageOption& row) {
    engine::Prefs::SetInt("Language", row.Index);
    LanguageSetting::initJsonTranslationFile();
  }

  static std::vector<std::string> ManifestOf(const std::string& voice) {
    const auto clips = VoiceClipList::Load(voice);
    return clips ? *clips : std::vector<std::string>{};
  }

  // Every clip name the tables of the languages speaking with this voice can produce.
  static std::set<std::string> NamesUsedBy(const std::string& voice) {
    std::set<std::string> used;
    for (const LanguageOption& row : LanguageCatalog::All()) {
      if (row.AudioCode != voice) continue;
      const AudioFormat::Table rules = RulesOf(row.Code);
      for (const auto& [mode, rows] : rules) {
        for (const AudioFormat& rule : rows) {
          if (mode == "General") {
            for (const std::string& entry : rule.sounds) used.insert(entry);
            continue;
          }
          for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
              const TimeValues time =
                  TimeValues::FromAngles(6.0f * minute, 30.0f * (hour % 12), hour >= 12);
              if (!rule.Fits(time.hour, time.min)) continue;
              for (const std::string& sound : rule.sounds) used.insert(time.FillClipName(sound));
            }
          }
        }
      }
    }
    used.erase("%s");
    used.merge(ClipsThePuzzleSays());
    return used;
  }

  static std::set<std::string> Voices() {
    std::set<std::string> voices;
    for (const LanguageOption& row : LanguageCatalog::All()) voices.insert(row.AudioCode);
    return voices;
  }

  testing_support::TestRuntime runtime_;
};

TEST_F(SpokenTimeCoverageTest, EveryTimeOfEveryModeHasARuleACaptionAndListedClips) {
  for (const LanguageOption& row : LanguageCatalog::All()) {
    UseLanguage(row);
    const AudioFormat::Table rules = RulesOf(row.Code);
    const std::set<std::string> clips = TimeClipsOf(ManifestOf(row.AudioCode));
    std::vector<std::string> problems;
    for (const char* mode : kModes) {
      const auto found = rules.find(mode);
      if (found == rules.end()) {
        problems.push_back(std::string("no rules for ") + mode);
        continue;
      }
      for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
          const std::string at = std::string(mode) + " " + Clock(hour, minute) + ": ";
          const TimeValues time = TimeValues::FromAngles(6.0f * minute, 30.0f * (hour % 12),
                                                         PassesHalfOfDay(mode) && hour >= 12);
          const AudioFormat* rule = AudioFormat::FirstFitting(found->second, time);
          if (!rule) {
            problems.push_back(at + "no rule fits");
            continue;
          }
          const std::string caption = rule->text ? TimeCaption::Build(*rule->text, time, row.Code,
                                                                      LanguageSetting::getTranslate)
                                                 : std::string();
          if (caption.empty() || caption.find('"') != std::string::npos) {
            problems.push_back(at + "caption \"" + caption + "\"");
          }
          if (rule->sounds.empty()) problems.push_back(at + "no clips");
          for (const std::string& sound : rule->sounds) {
            const std::string name = time.FillClipName(sound);
            if (!clips.contains(name)) problems.push_back(at + "clip " + name + " is not listed");
          }
        }
      }
    }
    EXPECT_TRUE(problems.empty()) << row.Code << ": " << problems.size() << " problems, first "
                                  << problems.front();
  }
}

TEST_F(SpokenTimeCoverageTest, EveryPhraseTheGamesAskForIsThereWithListedClips) {
  for (const LanguageOption& row : LanguageCatalog::All()) {
    SCOPED_TRACE(row.Code);
    const AudioFormat::Table rules = RulesOf(row.Code);
    ASSERT_TRUE(rules.contains("General"));
    const std::set<std::string> clips = TimeClipsOf(ManifestOf(row.AudioCode));
    std::map<std::string, std::vector<std::string>> phrases;
    for (const AudioFormat& phrase : rules.at("General")) {
      ASSERT_TRUE(phrase.text);
      EXPECT_TRUE(phrases.emplace(*phrase.text, phrase.sounds).second) << *phrase.text;
    }
    for (const char* name : kPhrasesWithTheTime) {
      ASSERT_TRUE(phrases.contains(name)) << name;
      EXPECT_EQ(std::count(phrases[name].begin(), phrases[name].end(), "%s"), 1) << name;
    }
    for (const char* name : kPhrasesWithoutTheTime) {
      ASSERT_TRUE(phrases.contains(name)) << name;
      EXPECT_EQ(std::count(phrases[name].begin(), phrases[name].end(), "%s"), 0)
          << name << " must not give the answer away";
    }
    for (const auto& [name, entries] : phrases) {
      for (const std::string& entry : entries) {
        EXPECT_TRUE(entry == "%s" || clips.contains(entry)) << name << ": " << entry;
      }
    }
  }
}

TEST_F(SpokenTimeCoverageTest, EveryVoiceListsOnlyClipsInUseAndNumbersItsFeedbackFromZero) {
  for (const std::string& voice : Voices()) {
    SCOPED_TRACE(voice);
    const std::vector<std::string> manifest = ManifestOf(voice);
    ASSERT_FALSE(manifest.empty());
    const std::set<std::string> used = NamesUsedBy(voice);
    std::map<std::string, std::set<std::string>> feedback;
    for (const std::string& clip : manifest) {
      if (clip.starts_with("Time/")) {
        EXPECT_TRUE(used.contains(clip.substr(5))) << clip << " is never spoken";
      } else if (clip.starts_with("Feedback/Positive/") || clip.starts_with("Feedback/Negative/")) {
        feedback[clip.substr(0, 18)].insert(clip.substr(18));
      } else {
        EXPECT_EQ(clip, "CallAGrownUp");
      }
    }
    EXPECT_TRUE(std::find(manifest.begin(), manifest.end(), "CallAGrownUp") != manifest.end());
    for (const char* kind : {"Feedback/Positive/", "Feedback/Negative/"}) {
      const std::set<std::string>& names = feedback[kind];
      EXPECT_GE(names.size(), 3u) << kind;
      for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(names.contains((i < 10 ? "0" : "") + std::to_string(i))) << kind << i;
      }
    }
  }
}

TEST_F(SpokenTimeCoverageTest, EveryVoiceListsTheClipsThePuzzleSaysByName) {
  const std::set<std::string> said = ClipsThePuzzleSays();
  // Four designs of four pieces, both hands and the praise at least.
  EXPECT_GE(said.size(), 4u * 4u + 3u);
  for (const std::string& voice : Voices()) {
    SCOPED_TRACE(voice);
    const std::set<std::string> listed = TimeClipsOf(ManifestOf(voice));
    for (const std::string& name : said) EXPECT_TRUE(listed.contains(name)) << name;
  }
}

TEST_F(SpokenTimeCoverageTest, TheBuildMadeEveryListedClip) {
  const std::filesystem::path generated = engine::Resources::GeneratedRoot();
  for (const std::string& voice : Voices()) {
    SCOPED_TRACE(voice);
    const std::filesystem::path folder = generated / "Language" / voice / "VoiceOvers";
    if (!std::filesystem::is_directory(folder)) {
      GTEST_SKIP() << "no generated clips at " << folder;
    }
    for (const std::string& clip : ManifestOf(voice)) {
      EXPECT_TRUE(std::filesystem::is_regular_file(folder / (clip + ".wav"))) << clip;
    }
  }
}

TEST_F(SpokenTimeCoverageTest, EveryLanguageSpeaksAQuestionFromTheMadeClips) {
  if (!std::filesystem::is_directory(engine::Resources::GeneratedRoot() / "Language")) {
    GTEST_SKIP() << "no generated clips";
  }
  const std::array<float, 4> quarterPastThree = {90, 90, 0, 0};
  for (const LanguageOption& row : LanguageCatalog::All()) {
    SCOPED_TRACE(row.Code);
    UseLanguage(row);
    testing_support::LogCapture log;
    CommonUsed::loadAudioSettingJson();
    CommonUsed::getFeedbackLength();
    CommonUsed::loadTimeAudio();
    const TimeAudio question =
        CommonUsed::getAudioList("TimeSet", quarterPastThree, false, "AMPMSimple");
    EXPECT_GE(question.clips.size(), 2u);
    for (const auto& clip : question.clips) EXPECT_GT(clip->length(), 0.1f) << clip->name();
    EXPECT_FALSE(question.caption.empty());
    EXPECT_NE(CommonUsed::feedbackClip("Positive"), nullptr);
    EXPECT_NE(CommonUsed::feedbackClip("Negative"), nullptr);
    EXPECT_NE(CommonUsed::askAdultHelps(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.lines().front().text;
  }
}

}  // namespace
