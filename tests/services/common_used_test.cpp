#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/language/language_setting.h"
#include "engine/core/random.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "services/spoken_time/common_used.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "wav_fixture.h"

namespace {

using engine::LogLevel;
using testing_support::LogCapture;

constexpr int kEnglish = 0;
constexpr int kTraditionalChinese = 6;

const char* kEnglishRules = R"({
  "AMPMSimple": [
    {"hours": [0, 11], "minutes": [15, 15], "sounds": ["quarter_past", "hour_hh"],
     "text": "quarter past \"hh\""},
    {"hours": [0, 11], "minutes": [15, 15], "sounds": ["never"], "text": "never"},
    {"hours": [0, 11], "minutes": [0, 29], "sounds": ["hour_hh", "nope_hh", "min_MM"],
     "text": "\"hh\" \"MM\""}
  ],
  "_24Hour": [
    {"hours": [0, 23], "minutes": [0, 59], "sounds": ["hour_HH"]}
  ],
  "General": [
    {"text": "TimeSet", "sounds": ["set_the_clock_to", "%s", "please", "not_recorded"]},
    {"text": "TimeTell", "sounds": ["what_time_is_it"]}
  ]
})";

std::vector<std::string> Names(const TimeAudio& audio) {
  std::vector<std::string> names;
  for (const auto& clip : audio.clips) names.push_back(clip ? clip->name() : "(null)");
  return names;
}

class CommonUsedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(resources_.path());
    engine::Resources::SetGeneratedRoot(resources_.path() / "generated");
    WriteFile("Language/en/Translation/Translation.json",
              R"({"3": "three", "5": "five", "15": "fifteen"})");
    WriteFile("Language/zh-Hant/Translation/Translation.json", R"({"3": "三"})");
    WriteFile("Language/en/VoiceOvers/TimeAudioSetting.json", kEnglishRules);
    WriteVoice("en", {"Time/quarter_past", "Time/hour_3", "Time/min_5", "Time/set_the_clock_to",
                      "Time/please", "Time/what_time_is_it", "Feedback/Negative/00"});
    UseLanguage(kEnglish);
  }

  void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((resources_.path() / path).parent_path());
    testing_support::WriteFile(resources_.path() / path, text);
  }

  // The manifest and one silent clip for each listed name.
  void WriteVoice(const std::string& voice, const std::vector<std::string>& clips,
                  const std::vector<std::string>& unrecorded = {}) {
    nlohmann::ordered_json manifest = {{"voice", voice},
                                       {"clips", nlohmann::ordered_json::object()}};
    for (const std::string& clip : clips) {
      manifest["clips"][clip] = clip;
      games_testing::WriteSilentWav(
          resources_.path() / ("Language/" + voice + "/VoiceOvers/" + clip + ".wav"), 0.25);
    }
    for (const std::string& clip : unrecorded) manifest["clips"][clip] = clip;
    WriteFile("Language/" + voice + "/VoiceOvers/VoiceClips.json", manifest.dump());
  }

  // Switches the language the way the settings do: the translation table, then the spoken-time
  // tables and feedback counts.
  void UseLanguage(int index) {
    engine::Prefs::SetInt("Language", index);
    LanguageSetting::initJsonTranslationFile();
    CommonUsed::loadAudioSettingJson();
    CommonUsed::getFeedbackLength();
  }

  static TimeAudio Speak(float minuteAngle, float hourAngle, std::string_view mode = "AMPMSimple") {
    const std::array<float, 4> angles = {minuteAngle, hourAngle, 0, 0};
    return CommonUsed::getAudioList(angles, false, mode);
  }

  testing_support::TestRuntime runtime_;
  testing_support::TempFolder resources_;
};

TEST_F(CommonUsedTest, TheFirstFittingRuleGivesTheClipsAndTheCaption) {
  CommonUsed::loadTimeAudio();
  const TimeAudio quarterPast = Speak(90, 90);
  EXPECT_EQ(Names(quarterPast), (std::vector<std::string>{"quarter_past", "hour_3"}));
  EXPECT_EQ(quarterPast.caption, "quarter past three");
}

TEST_F(CommonUsedTest, AMissingClipIsLeftOutWithOneWarning) {
  CommonUsed::loadTimeAudio();
  LogCapture log;
  const TimeAudio fivePast = Speak(30, 90);
  EXPECT_EQ(Names(fivePast), (std::vector<std::string>{"hour_3", "min_5"}));
  EXPECT_EQ(fivePast.caption, "three five");
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.lines().at(0).text, "Missing time clip en nope_3");
}

TEST_F(CommonUsedTest, APhrasePlaysTheTimeInItsSlotAndSkipsUnrecordedEntriesQuietly) {
  CommonUsed::loadTimeAudio();
  LogCapture log;
  const std::array<float, 4> angles = {90, 90, 0, 0};
  const TimeAudio question = CommonUsed::getAudioList("TimeSet", angles, false, "AMPMSimple");
  EXPECT_EQ(Names(question),
            (std::vector<std::string>{"set_the_clock_to", "quarter_past", "hour_3", "please"}));
  EXPECT_EQ(question.caption, "quarter past three");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  const TimeAudio tell = CommonUsed::getAudioList("TimeTell", angles, false, "AMPMSimple");
  EXPECT_EQ(Names(tell), (std::vector<std::string>{"what_time_is_it"}));
  EXPECT_EQ(tell.caption, "") << "a phrase without the time has no caption";
}

TEST_F(CommonUsedTest, AnUnknownPhraseGivesNothingAndOneWarning) {
  CommonUsed::loadTimeAudio();
  const std::array<float, 4> angles = {90, 90, 0, 0};
  Speak(90, 90);
  LogCapture log;
  const TimeAudio quiz = CommonUsed::getAudioList("TimeQuiz", angles, false, "QuizTime");
  EXPECT_TRUE(quiz.clips.empty());
  EXPECT_EQ(quiz.caption, "");
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.lines().at(0).text, "Missing time phrase en TimeQuiz");
}

TEST_F(CommonUsedTest, NoFittingRuleOrRuleKeyGivesNothing) {
  CommonUsed::loadTimeAudio();
  Speak(90, 90);
  LogCapture log;
  for (const TimeAudio& nothing : {Speak(240, 90), Speak(90, 90, "StopTime")}) {
    EXPECT_TRUE(nothing.clips.empty());
    EXPECT_EQ(nothing.caption, "") << "the last caption must not linger";
  }
  const TimeAudio midnight = Speak(0, 0, "_24Hour");
  EXPECT_TRUE(midnight.clips.empty()) << "hour_0 is not recorded";
  EXPECT_EQ(midnight.caption, "") << "a rule without text writes no caption";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(CommonUsedTest, SingleClipsByName) {
  CommonUsed::loadTimeAudio();
  EXPECT_EQ(Names(CommonUsed::getAudioList("please")), std::vector<std::string>{"please"});
  LogCapture log;
  EXPECT_TRUE(CommonUsed::getAudioList("youMadeAClock").clips.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing time clip en youMadeAClock"));
}

TEST_F(CommonUsedTest, TimeClipsFollowTheVoiceOnlyWhenReloaded) {
  LogCapture before;
  EXPECT_TRUE(Speak(90, 90).clips.empty()) << "no clips before the lobby first loads them";
  EXPECT_TRUE(before.Contains("Missing time clip en quarter_past"));

  CommonUsed::loadTimeAudio();
  WriteFile("Language/zh-Hant/VoiceOvers/TimeAudioSetting.json", R"({
    "AMPMSimple": [{"hours": [0, 11], "minutes": [0, 59], "sounds": ["dian_hh"],
                    "text": "\"hh\"點"}]})");
  WriteVoice("zh-Hans", {"Time/dian_3"});
  UseLanguage(kTraditionalChinese);
  EXPECT_EQ(CommonUsed::getLanguage(), "zh-Hant");
  EXPECT_EQ(CommonUsed::getVoiceLanguage(), "zh-Hans");

  LogCapture stale;
  const TimeAudio oldVoice = Speak(90, 90);
  EXPECT_TRUE(oldVoice.clips.empty());
  EXPECT_EQ(oldVoice.caption, "三點") << "the rules already follow the language";
  EXPECT_TRUE(stale.Contains("Missing time clip zh-Hant dian_3"));

  CommonUsed::loadTimeAudio();
  EXPECT_EQ(Names(Speak(90, 90)), std::vector<std::string>{"dian_3"});
}

TEST_F(CommonUsedTest, ClipsListedButNotMadeAreReportedOnceWhenLoading) {
  WriteVoice("en", {"Time/quarter_past"}, {"Time/never_made", "Time/not_made_either"});
  LogCapture log;
  CommonUsed::loadTimeAudio();
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Voice en lacks 2 time clips"));
  EXPECT_EQ(Names(CommonUsed::getAudioList("quarter_past")),
            std::vector<std::string>{"quarter_past"});
}

TEST_F(CommonUsedTest, AMissingRuleTableFailsTheLanguageLoadAndSilencesEveryTime) {
  CommonUsed::loadTimeAudio();
  EXPECT_EQ(CommonUsed::negFeedbackLength(), 1);
  std::filesystem::remove(resources_.path() / "Language/en/VoiceOvers/TimeAudioSetting.json");
  WriteVoice("en", {"Time/quarter_past"});
  EXPECT_THROW(UseLanguage(kEnglish), std::runtime_error);
  EXPECT_TRUE(Speak(90, 90).clips.empty());
  EXPECT_EQ(CommonUsed::negFeedbackLength(), 1) << "the counts are not reloaded after a failure";
}

TEST_F(CommonUsedTest, MalformedRuleTablesFailTheLoad) {
  for (const char* table : {"not json", R"({"AMPMSimple": [{"hours": "all"}]})"}) {
    WriteFile("Language/en/VoiceOvers/TimeAudioSetting.json", table);
    EXPECT_THROW(CommonUsed::loadAudioSettingJson(), std::runtime_error) << table;
    EXPECT_EQ(Speak(90, 90).caption, "");
  }
}

TEST_F(CommonUsedTest, PhraseTableErrorsKeepTheRowsReadBefore) {
  CommonUsed::loadTimeAudio();
  const std::array<float, 4> angles = {90, 90, 0, 0};
  WriteFile("Language/en/VoiceOvers/TimeAudioSetting.json", R"({
    "AMPMSimple": [{"hours": [0, 11], "minutes": [0, 59], "sounds": ["hour_hh"]}],
    "General": [{"text": "TimeTell", "sounds": ["please"]},
                {"text": "TimeTell", "sounds": ["what_time_is_it"]},
                {"text": "TimeSet", "sounds": ["set_the_clock_to"]}]})");
  EXPECT_THROW(CommonUsed::loadAudioSettingJson(), std::runtime_error);
  EXPECT_EQ(Names(CommonUsed::getAudioList("TimeTell", angles, false, "AMPMSimple")),
            std::vector<std::string>{"please"});
  EXPECT_TRUE(CommonUsed::getAudioList("TimeSet", angles, false, "AMPMSimple").clips.empty());
  EXPECT_EQ(Names(Speak(90, 90)), std::vector<std::string>{"hour_3"})
      << "the rules were read before the phrases";

  WriteFile("Language/en/VoiceOvers/TimeAudioSetting.json",
            R"({"General": [{"sounds": ["please"]}]})");
  EXPECT_THROW(CommonUsed::loadAudioSettingJson(), std::runtime_error) << "a phrase without name";
}

TEST_F(CommonUsedTest, ATableWithoutPhrasesKeepsTheOldPhrases) {
  CommonUsed::loadTimeAudio();
  WriteFile("Language/en/VoiceOvers/TimeAudioSetting.json", R"({"AMPMSimple": []})");
  CommonUsed::loadAudioSettingJson();
  const std::array<float, 4> angles = {90, 90, 0, 0};
  EXPECT_EQ(Names(CommonUsed::getAudioList("TimeTell", angles, false, "AMPMSimple")),
            std::vector<std::string>{"what_time_is_it"});
}

TEST_F(CommonUsedTest, FeedbackClipsAreDrawnFromTheCountedNames) {
  std::vector<std::string> clips;
  for (int i = 0; i < 12; ++i) {
    clips.push_back("Feedback/Positive/" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  WriteVoice("en", clips);
  CommonUsed::getFeedbackLength();
  EXPECT_EQ(CommonUsed::posFeedbackLength(), 12);
  EXPECT_EQ(CommonUsed::negFeedbackLength(), 0);

  engine::Random::InitState(7);
  std::set<std::string> drawn;
  for (int i = 0; i < 400; ++i) {
    const auto clip = CommonUsed::feedbackClip("Positive");
    ASSERT_NE(clip, nullptr);
    drawn.insert(clip->name());
  }
  std::set<std::string> expected;
  for (const std::string& clip : clips) expected.insert(clip.substr(clip.rfind('/') + 1));
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(CommonUsed::feedbackClip("Negative"), nullptr);
}

TEST_F(CommonUsedTest, TheCallForAGrownUpComesFromTheVoice) {
  EXPECT_EQ(CommonUsed::askAdultHelps(), nullptr);
  WriteVoice("en", {"CallAGrownUp"});
  const auto clip = CommonUsed::askAdultHelps();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "CallAGrownUp");
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

}  // namespace
