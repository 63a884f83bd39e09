#pragma once

// The kind of screen that is showing; scenes set it when they start.
enum class SceneLabelEnum {
  MAIN_LOBBY = 0,
  MAIN_SETTING = 1,
  MAIN_CHANGECLOCK = 2,
  GAME = 3,
  CITY = 4,
  SPLASHSCREEN = 5,
};
