#include <benchmark/benchmark.h>

#include <string>

#include "app/settings/main_settings.h"
#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

// prefs.json with `keys` values of the three kinds, as a game that kept many would write it.
std::string PrefsText(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i > 0) text += ',';
    text += "\"key" + std::to_string(100000 + i) + "\":";
    switch (i % 3) {
      case 0:
        text += std::to_string(i);
        break;
      case 1:
        text += std::to_string(i) + ".5";
        break;
      default:
        text += "\"value " + std::to_string(i) + "\"";
    }
  }
  return text + "}";
}

std::string SettingsText(int keys) {
  std::string text = "{\"Music\":\"True\"";
  for (int i = 1; i < keys; ++i) text += ",\"Setting" + std::to_string(i) + "\":\"False\"";
  return text + "}";
}

// Starts each pass as a new run would: nothing in memory, the file on disk.
class DataFolderRun {
 public:
  DataFolderRun() { Restart(); }
  ~DataFolderRun() { engine::ProcessState::ResetAll(); }
  void Restart() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(folder_.path());
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  testing_support::TempFolder folder_;
};

void BM_LoadPrefs(benchmark::State& state) {
  DataFolderRun run;
  testing_support::WriteFile(run.path() / "prefs.json", PrefsText(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    run.Restart();
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine::Prefs::HasKey("key100000"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadPrefs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// A save writes and flushes the whole file through the atomic writer.
void BM_SavePrefs(benchmark::State& state) {
  DataFolderRun run;
  testing_support::WriteFile(run.path() / "prefs.json", PrefsText(state.range(0)));
  int change = 0;
  for (auto _ : state) {
    engine::Prefs::SetInt("key100000", ++change);
    engine::Prefs::Save();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SavePrefs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadGameSettings(benchmark::State& state) {
  DataFolderRun run;
  testing_support::WriteFile(MainSettings::ConfigPath(), SettingsText(state.range(0)));
  for (auto _ : state) MainSettings::readConfig();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadGameSettings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveGameSettings(benchmark::State& state) {
  DataFolderRun run;
  testing_support::WriteFile(MainSettings::ConfigPath(), SettingsText(state.range(0)));
  MainSettings::readConfig();
  for (auto _ : state) MainSettings::saveConfig();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveGameSettings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
