#include <benchmark/benchmark.h>

#include <array>

#include "services/language/language_setting.h"
#include "engine/platform/prefs.h"
#include "services/spoken_time/common_used.h"
#include "support/test_runtime.h"

namespace {

const char* const kModes[] = {"_24Hour", "AMPMNormal", "AMPMSimple", "QuizTime", "StopTime"};

void UseLanguage(int index) {
  engine::Prefs::SetInt("Language", index);
  LanguageSetting::initJsonTranslationFile();
  CommonUsed::loadAudioSettingJson();
}

// What a game does each time it speaks: the clips and caption of one time, here in every mode,
// walking the day so that early and late rules are both reached.
void BM_SpeakOneTimeInEveryMode(benchmark::State& state) {
  testing_support::TestRuntime runtime;
  UseLanguage(static_cast<int>(state.range(0)));
  CommonUsed::loadTimeAudio();
  int minutes = 0;
  for (auto _ : state) {
    minutes = (minutes + 37) % (24 * 60);
    const std::array<float, 4> angles = {6.0f * (minutes % 60), 30.0f * (minutes / 60 % 12), 0, 0};
    for (const char* mode : kModes) {
      benchmark::DoNotOptimize(CommonUsed::getAudioList(angles, minutes >= 12 * 60, mode));
    }
  }
}
BENCHMARK(BM_SpeakOneTimeInEveryMode)->DenseRange(0, 6)->ArgName("language");

// What every language switch costs: reading and parsing the language's rule and phrase tables.
void BM_LoadOneLanguagesTables(benchmark::State& state) {
  testing_support::TestRuntime runtime;
  UseLanguage(static_cast<int>(state.range(0)));
  for (auto _ : state) CommonUsed::loadAudioSettingJson();
}
BENCHMARK(BM_LoadOneLanguagesTables)->DenseRange(0, 6)->ArgName("language");

}  // namespace
