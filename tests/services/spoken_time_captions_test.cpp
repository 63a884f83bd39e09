#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/language/language_setting.h"
#include "engine/platform/prefs.h"
#include "services/spoken_time/common_used.h"
#include "support/kanji_numerals.h"
#include "support/test_runtime.h"

// The captions of the game's own rule tables, read against the game's translation tables. Each
// row was checked by reading it as a speaker of the language would say it to a child.
namespace {

struct TimeRow {
  int hour;  // 0 to 23
  int minute;
  const char* twentyFourHour;
  const char* withHalfOfDay;
  const char* twelveHour;
};

struct LanguageCase {
  int index;
  const char* code;
  std::vector<TimeRow> rows;
};

const std::vector<LanguageCase>& Cases() {
  static const std::vector<LanguageCase> cases = {
      {0,
       "en",
       {{0, 0, "midnight", "twelve midnight", "twelve o'clock"},
        {0, 5, "zero zero oh five", "twelve oh five a.m.", "five past twelve"},
        {0, 15, "zero zero fifteen", "twelve fifteen a.m.", "quarter past twelve"},
        {1, 0, "oh one hundred", "one a.m.", "one o'clock"},
        {3, 15, "oh three fifteen", "three fifteen a.m.", "quarter past three"},
        {3, 30, "oh three thirty", "three thirty a.m.", "half past three"},
        {3, 45, "oh three forty-five", "three forty-five a.m.", "quarter to four"},
        {11, 59, "eleven fifty-nine", "eleven fifty-nine a.m.", "one minute to twelve"},
        {12, 0, "twelve hundred", "twelve noon", "twelve o'clock"},
        {12, 15, "twelve fifteen", "twelve fifteen p.m.", "quarter past twelve"},
        {13, 5, "thirteen oh five", "one oh five p.m.", "five past one"},
        {18, 0, "eighteen hundred", "six p.m.", "six o'clock"},
        {23, 55, "twenty-three fifty-five", "eleven fifty-five p.m.", "five to twelve"}}},
      {1,
       "fr",
       {{0, 0, "zéro heure", "minuit", "midi"},
        {1, 0, "une heure", "une heure du matin", "une heure"},
        {3, 15, "trois heures quinze", "trois heures et quart du matin", "trois heures et quart"},
        {3, 30, "trois heures trente", "trois heures et demie du matin", "trois heures et demie"},
        {3, 39, "trois heures trente-neuf", "trois heures trente-neuf du matin",
         "trois heures trente-neuf"},
        {3, 40, "trois heures quarante", "quatre heures moins vingt du matin",
         "quatre heures moins vingt"},
        {3, 44, "trois heures quarante-quatre", "trois heures quarante-quatre du matin",
         "trois heures quarante-quatre"},
        {3, 45, "trois heures quarante-cinq", "quatre heures moins le quart du matin",
         "quatre heures moins le quart"},
        {11, 59, "onze heures cinquante-neuf", "midi moins une", "midi moins une"},
        {12, 0, "douze heures", "midi", "midi"},
        {13, 5, "treize heures cinq", "une heure cinq de l'après-midi", "une heure cinq"},
        {23, 41, "vingt-trois heures quarante et une", "onze heures quarante et une du soir",
         "onze heures quarante et une"},
        {23, 55, "vingt-trois heures cinquante-cinq", "minuit moins cinq", "midi moins cinq"}}},
      {2,
       "de",
       {{0, 0, "null Uhr", "zwölf Uhr nachts", "zwölf Uhr"},
        {1, 0, "ein Uhr", "ein Uhr nachts", "ein Uhr"},
        {3, 15, "drei Uhr fünfzehn", "Viertel nach drei nachts", "Viertel nach drei"},
        {3, 30, "drei Uhr dreißig", "halb vier nachts", "halb vier"},
        {3, 45, "drei Uhr fünfundvierzig", "Viertel vor vier nachts", "Viertel vor vier"},
        {11, 59, "elf Uhr neunundfünfzig", "eine Minute vor zwölf vormittags",
         "eine Minute vor zwölf"},
        {12, 0, "zwölf Uhr", "zwölf Uhr mittags", "zwölf Uhr"},
        {13, 5, "dreizehn Uhr fünf", "fünf nach eins nachmittags", "fünf nach eins"},
        {22, 30, "zweiundzwanzig Uhr dreißig", "halb elf abends", "halb elf"},
        {23, 0, "dreiundzwanzig Uhr", "elf Uhr nachts", "elf Uhr"},
        {23, 55, "dreiundzwanzig Uhr fünfundfünfzig", "fünf vor zwölf nachts", "fünf vor zwölf"}}},
      {3,
       "es",
       {{0, 0, "las cero en punto", "las doce en punto de la noche", "las doce en punto"},
        {0, 1, "las cero y un minuto", "las doce y un minuto de la noche", "las doce y un minuto"},
        {1, 0, "la una en punto", "la una en punto de la madrugada", "la una en punto"},
        {3, 15, "las tres quince", "las tres y cuarto de la madrugada", "las tres y cuarto"},
        {3, 30, "las tres treinta", "las tres y media de la madrugada", "las tres y media"},
        {0, 31, "las cero treinta y uno", "las doce y treinta y un minutos de la noche",
         "las doce y treinta y un minutos"},
        {1, 44, "la una cuarenta y cuatro", "la una y cuarenta y cuatro minutos de la madrugada",
         "la una y cuarenta y cuatro minutos"},
        {3, 31, "las tres treinta y uno", "las tres y treinta y un minutos de la madrugada",
         "las tres y treinta y un minutos"},
        {3, 35, "las tres treinta y cinco", "las cuatro menos veinticinco de la madrugada",
         "las cuatro menos veinticinco"},
        {3, 39, "las tres treinta y nueve", "las tres y treinta y nueve minutos de la madrugada",
         "las tres y treinta y nueve minutos"},
        {3, 40, "las tres cuarenta", "las cuatro menos veinte de la madrugada",
         "las cuatro menos veinte"},
        {3, 44, "las tres cuarenta y cuatro", "las tres y cuarenta y cuatro minutos de la madrugada",
         "las tres y cuarenta y cuatro minutos"},
        {3, 45, "las tres cuarenta y cinco", "las cuatro menos cuarto de la madrugada",
         "las cuatro menos cuarto"},
        {12, 41, "las doce cuarenta y uno", "las doce y cuarenta y un minutos del mediodía",
         "las doce y cuarenta y un minutos"},
        {12, 50, "las doce cincuenta", "la una menos diez del mediodía", "la una menos diez"},
        {9, 7, "las nueve y siete minutos", "las nueve y siete minutos de la mañana",
         "las nueve y siete minutos"},
        {11, 59, "las once cincuenta y nueve", "las doce menos un minuto de la mañana",
         "las doce menos un minuto"},
        {12, 0, "las doce en punto", "las doce en punto del mediodía", "las doce en punto"},
        {13, 5, "las trece y cinco", "la una y cinco de la tarde", "la una y cinco"},
        {14, 0, "las catorce en punto", "las dos en punto de la tarde", "las dos en punto"},
        {23, 55, "las veintitrés cincuenta y cinco", "las doce menos cinco de la noche",
         "las doce menos cinco"}}},
      {4,
       "ja",
       {{0, 0, "0じ", "ごぜん 0じ", "12じ"},
        {0, 30, "0じ30ぷん", "ごぜん 0じ はん", "12じ はん"},
        {1, 0, "1じ", "ごぜん 1じ", "1じ"},
        {3, 10, "3じ10ぷん", "ごぜん 3じ10ぷん", "3じ10ぷん"},
        {3, 15, "3じ15ふん", "ごぜん 3じ15ふん", "3じ15ふん"},
        {3, 30, "3じ30ぷん", "ごぜん 3じ はん", "3じ はん"},
        {3, 45, "3じ45ふん", "ごぜん 3じ45ふん", "3じ45ふん"},
        {11, 59, "11じ59ふん", "ごぜん 11じ59ふん", "11じ59ふん"},
        {12, 0, "12じ", "しょうご", "12じ"},
        {12, 30, "12じ30ぷん", "ごご 0じ はん", "12じ はん"},
        {13, 5, "13じ5ふん", "ごご 1じ5ふん", "1じ5ふん"},
        {23, 55, "23じ55ふん", "ごご 11じ55ふん", "11じ55ふん"}}},
      {5,
       "zh-Hans",
       {{0, 0, "零点整", "半夜十二点整", "十二点整"},
        {1, 0, "一点整", "凌晨一点整", "一点整"},
        {3, 15, "三点十五分", "凌晨三点十五分", "三点十五分"},
        {3, 30, "三点三十分", "凌晨三点半", "三点半"},
        {3, 45, "三点四十五分", "凌晨三点四十五分", "三点四十五分"},
        {11, 59, "十一点五十九分", "上午十一点五十九分", "十一点五十九分"},
        {12, 0, "十二点整", "中午十二点整", "十二点整"},
        {13, 5, "十三点零五分", "下午一点零五分", "一点零五分"},
        {23, 55, "二十三点五十五分", "晚上十一点五十五分", "十一点五十五分"}}},
      {6,
       "zh-Hant",
       {{0, 0, "零點整", "半夜十二點整", "十二點整"},
        {1, 0, "一點整", "凌晨一點整", "一點整"},
        {3, 15, "三點十五分", "凌晨三點十五分", "三點十五分"},
        {3, 30, "三點三十分", "凌晨三點半", "三點半"},
        {3, 45, "三點四十五分", "凌晨三點四十五分", "三點四十五分"},
        {11, 59, "十一點五十九分", "上午十一點五十九分", "十一點五十九分"},
        {12, 0, "十二點整", "中午十二點整", "十二點整"},
        {13, 5, "十三點零五分", "下午一點零五分", "一點零五分"},
        {23, 55, "二十三點五十五分", "晚上十一點五十五分", "十一點五十五分"}}},
  };
  return cases;
}

// The clock as the games hold it: whole hours on the hour hand, the half of the day apart.
std::string Caption(int hour, int minute, bool passHalfOfDay, const char* mode) {
  const std::array<float, 4> angles = {6.0f * minute, 30.0f * (hour % 12), 0, 0};
  return CommonUsed::getAudioList(angles, passHalfOfDay && hour >= 12, mode).caption;
}

class SpokenTimeCaptionsTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  void SetUp() override {
    engine::Prefs::SetInt("Language", GetParam().index);
    LanguageSetting::initJsonTranslationFile();
    CommonUsed::loadAudioSettingJson();
  }

  testing_support::TestRuntime runtime_;
};

TEST_P(SpokenTimeCaptionsTest, EveryModeWritesTheTimeAsItIsSaid) {
  for (const TimeRow& row : GetParam().rows) {
    SCOPED_TRACE(std::to_string(row.hour) + ":" + std::to_string(row.minute));
    EXPECT_EQ(Caption(row.hour, row.minute, true, "_24Hour"), row.twentyFourHour);
    EXPECT_EQ(Caption(row.hour, row.minute, true, "AMPMNormal"), row.withHalfOfDay);
    EXPECT_EQ(Caption(row.hour, row.minute, false, "AMPMSimple"), row.twelveHour);
    EXPECT_EQ(Caption(row.hour, row.minute, false, "StopTime"), row.twelveHour);
    if (GetParam().code != std::string("es")) {
      EXPECT_EQ(Caption(row.hour, row.minute, false, "QuizTime"), row.twelveHour);
    }
  }
}

// The Spanish quiz writes its caption after "Toca el reloj que marca la" or "... las", so its
// caption has no article of its own.
TEST(SpokenTimeQuizCaptionTest, SpanishLeavesTheArticleToTheInstruction) {
  testing_support::TestRuntime runtime;
  engine::Prefs::SetInt("Language", 3);
  LanguageSetting::initJsonTranslationFile();
  CommonUsed::loadAudioSettingJson();
  struct QuizRow {
    float minuteAngle;
    float hourAngle;
    const char* caption;
  };
  const QuizRow rows[] = {{180, 30, "una y media"},
                          {270, 0, "una menos cuarto"},
                          {186, 90, "tres y treinta y un minutos"},
                          {240, 90, "cuatro menos veinte"},
                          {0, 0, "doce en punto"},
                          {90, 90, "tres y cuarto"},
                          {210, 90, "cuatro menos veinticinco"}};
  for (const QuizRow& row : rows) {
    const std::array<float, 4> angles = {row.minuteAngle, row.hourAngle, 0, 0};
    EXPECT_EQ(CommonUsed::getAudioList(angles, false, "QuizTime").caption, row.caption);
  }
}

// Japanese captions write their numbers as a picture book does: "3じ15ふん", never "三時十五分".
TEST(SpokenTimeJapaneseCaptionTest, NoCaptionOfAnyTimeWritesANumberInKanji) {
  testing_support::TestRuntime runtime;
  engine::Prefs::SetInt("Language", 4);  // Japanese
  LanguageSetting::initJsonTranslationFile();
  CommonUsed::loadAudioSettingJson();
  std::vector<std::string> kanji;
  for (const char* mode : {"_24Hour", "AMPMNormal", "AMPMSimple", "QuizTime", "StopTime"}) {
    const bool passHalfOfDay = mode == std::string("_24Hour") || mode == std::string("AMPMNormal");
    for (int hour = 0; hour < 24; ++hour) {
      for (int minute = 0; minute < 60; ++minute) {
        const std::string caption = Caption(hour, minute, passHalfOfDay, mode);
        ASSERT_FALSE(caption.empty()) << mode << " " << hour << ":" << minute;
        if (testing_support::HasKanjiNumeral(caption)) kanji.push_back(std::string(mode) + " " + caption);
      }
    }
  }
  EXPECT_TRUE(kanji.empty()) << kanji.size() << " captions, first " << kanji.front();
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenTimeCaptionsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name = info.param.code;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
