#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/strict_reader.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

int RunHorlune(const std::string& arguments) {
  // A data home of its own, so that no parent session saved on this machine takes part.
  testing_support::TempFolder dataHome;
  std::string command = "XDG_DATA_HOME=" + dataHome.path().string() + " " +
                        std::string(HORLUNE_BINARY) + " " + arguments + " 2>/dev/null";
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

struct Finished {
  int exitCode;  // -1 when the program did not exit by itself
  std::string errors;
};

// Runs the program where nothing says where a home folder is: no HOME, no XDG_DATA_HOME, and,
// through a user namespace, an account with no passwd entry. None when this machine allows no
// user namespace.
std::optional<Finished> RunWithoutAHome(std::vector<std::string> arguments) {
  const uid_t outer = ::getuid();
  uid_t homeless = 54321;
  while (::getpwuid(homeless) != nullptr) ++homeless;
  int errors[2];
  if (::pipe(errors) != 0) return std::nullopt;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[0]);
    if (::unshare(CLONE_NEWUSER) != 0) _exit(77);
    const std::string map = std::to_string(homeless) + " " + std::to_string(outer) + " 1";
    int uidMap = ::open("/proc/self/uid_map", O_WRONLY);
    if (uidMap < 0 || ::write(uidMap, map.data(), map.size()) < 0) _exit(77);
    ::close(uidMap);
    arguments.insert(arguments.begin(), HORLUNE_BINARY);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    char* noEnvironment[] = {nullptr};
    ::execve(HORLUNE_BINARY, argv.data(), noEnvironment);
    _exit(78);
  }
  ::close(errors[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = ::read(errors[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(errors[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  return Finished{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(HorluneHeadlessTest, WithNoHomeFolderItStopsAndNamesTheFlagThatHelps) {
  std::optional<Finished> run = RunWithoutAHome({"--headless", "--frames", "3"});
  if (!run) GTEST_SKIP() << "this machine allows no user namespace";
  EXPECT_EQ(run->exitCode, 1) << run->errors;
  EXPECT_NE(run->errors.find("no data folder"), std::string::npos) << run->errors;
  EXPECT_NE(run->errors.find("--data-dir DIR"), std::string::npos) << run->errors;

  testing_support::TempFolder data;
  run = RunWithoutAHome({"--headless", "--frames", "3", "--data-dir", data.path().string()});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0) << run->errors;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "Player" / "PlayerProfile.json"));
}

TEST(HorluneHeadlessTest, AStoredParentSessionIsRestoredAtStartWithoutItsTicketInTheLog) {
  testing_support::TempFolder home;
  auto sessionFile = home.path() / "pellmoor" / "membership" / "session.json";
  std::filesystem::create_directories(sessionFile.parent_path());
  testing_support::WriteFile(sessionFile,
                             R"({"accountId":"playfab:7C41E:A1B2C3","ticket":"TICKET-SECRET-42"})");
  ::chmod(sessionFile.c_str(), 0644);
  auto log = home.path() / "log.txt";
  std::string command = "XDG_DATA_HOME=" + home.path().string() + " " + HORLUNE_BINARY +
                        " --headless --frames 90 --data-dir " + (home.path() / "data").string() +
                        " 2>" + log.string();
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::string text = testing_support::ReadFile(log);
  EXPECT_NE(text.find("[Membership] parent session restored"), std::string::npos) << text;
  EXPECT_EQ(text.find("TICKET-SECRET-42"), std::string::npos);
  struct stat facts{};
  ASSERT_EQ(::stat(sessionFile.c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
}

TEST(HorluneHeadlessTest, BadFlagsExplainThemselves) {
  EXPECT_EQ(RunHorlune("--frames 3"), 1);
  EXPECT_EQ(RunHorlune("--no-such-flag"), 1);
}

}  // namespace
