#include <benchmark/benchmark.h>

#include "services/player/game_user.h"
#include "services/player/profile_json.h"
#include "services/player/save_file.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

// A realistic worst case: 32 children, each with a small city.
GameUser CrowdedUser() {
  GameUser user;
  user.players.emplace();
  for (int i = 0; i < 32; ++i) {
    PlayerProfile player("Child " + std::to_string(i), "5", "Avatar_03");
    player.coinEarn = 1200 + i;
    player.houseList->push_back({"House_" + std::to_string(i), {12.5f, -3.25f}});
    player.decoList->push_back({"Tree_" + std::to_string(i), {1.0f, 2.0f}});
    player.characterList->push_back("Character_1");
    player.vehicleList->push_back("Vehicle_2");
    user.players->push_back(player);
  }
  return user;
}

void BM_SaveThirtyTwoPlayersThroughAtomicWrite(benchmark::State& state) {
  testing_support::TestRuntime test;
  GameUser user = CrowdedUser();
  auto path = test.dataFolder() / "Player" / "PlayerProfile.json";
  for (auto _ : state) {
    std::string text = ProfileJson::Write(ProfileJson::ToJson(user));
    SaveFile::AtomicWrite(path, text);
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(text.size()));
  }
}
BENCHMARK(BM_SaveThirtyTwoPlayersThroughAtomicWrite)->Unit(benchmark::kMillisecond);

}  // namespace
