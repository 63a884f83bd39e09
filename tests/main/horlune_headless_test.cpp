#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/json/strict_reader.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

int RunHorlune(const std::string& arguments) {
  std::string command = std::string(HORLUNE_BINARY) + " " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HorluneHeadlessTest, FirstStartMakesTheProfileFileAndExitsCleanly) {
  testing_support::TempFolder data;
  auto shot = data.path() / "shot.png";
  ASSERT_EQ(RunHorlune("--headless --frames 120 --data-dir " + data.path().string() +
                       " --screenshot " + shot.string()),
            0);

  auto profile = engine::json::ParseStrict(
      testing_support::ReadFile(data.path() / "Player" / "PlayerProfile.json"));
  ASSERT_EQ(profile["players"].size(), 1u);
  const auto& player = profile["players"][0];
  EXPECT_EQ(player["playerName"], "YourName");
  EXPECT_EQ(player["playerAge"], "4");
  EXPECT_EQ(player["playerIcon"], "Avatar_00");
  EXPECT_EQ(profile.begin().key(), "firstLogin");

  // The splash is drawn, not a black frame: sample the sky near the top.
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  const Uint8* sky = pixels + rgba->pitch * 20 + 4 * (rgba->w / 2);
  EXPECT_GT(sky[2], 150) << "blue sky expected at the top of the splash";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(image);
}

TEST(HorluneHeadlessTest, BadFlagsExplainThemselves) {
  EXPECT_EQ(RunHorlune("--frames 3"), 1);
  EXPECT_EQ(RunHorlune("--no-such-flag"), 1);
}

}  // namespace
