#pragma once

#include <string>
#include <string_view>

// The usage events every game sends when it starts and when the child goes home.
class GameAnalytics {
 public:
  // "GameStart" with "GameName", the level start and the view of the game's screen.
  static void GameStart(std::string_view analyticsName);
  // "GameEnd" with "GameName" and the level end.
  static void GameEnd(std::string_view analyticsName);
  static std::string ScreenName(std::string_view analyticsName);
};
