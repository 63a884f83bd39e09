#include "games/frame/game_analytics.h"

#include <string>

#include "engine/platform/platform.h"

namespace {

constexpr const char* kGameStart = "GameStart";
constexpr const char* kGameEnd = "GameEnd";
constexpr const char* kGameName = "GameName";
// The logger's standard events and their parameters.
constexpr const char* kLevelStart = "level_start";
constexpr const char* kLevelEnd = "level_end";
constexpr const char* kLevelName = "level_name";
constexpr const char* kScreenView = "screen_view";
constexpr const char* kScreenNameParameter = "screen_name";
constexpr const char* kScreenClass = "screen_class";

}  // namespace

void GameAnalytics::GameStart(std::string_view analyticsName) {
  const std::string name(analyticsName);
  const std::string screen = ScreenName(analyticsName);
  engine::Analytics& analytics = engine::Platform::Analytics();
  analytics.LogEvent(kGameStart, {{kGameName, name}});
  analytics.LogEvent(kLevelStart, {{kLevelName, name}});
  analytics.LogEvent(kScreenView, {{kScreenNameParameter, screen}, {kScreenClass, screen}});
}

void GameAnalytics::GameEnd(std::string_view analyticsName) {
  const std::string name(analyticsName);
  engine::Analytics& analytics = engine::Platform::Analytics();
  analytics.LogEvent(kGameEnd, {{kGameName, name}});
  analytics.LogEvent(kLevelEnd, {{kLevelName, name}});
}

std::string GameAnalytics::ScreenName(std::string_view analyticsName) {
  return std::string(analyticsName) + "Screen";
}
