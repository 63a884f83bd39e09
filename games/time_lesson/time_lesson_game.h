#pragma once

#include "games/time_lesson/time_lesson_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> TimeLessonArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/TimeLesson/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/home_button", "Clocks/Clock_1/c1", "Clocks/Clock_1/c1_minutehand"}));
}

inline constexpr GameEntry kTimeLessonGame{kTimeLessonSceneName, "Lobby/game_learn_the_time",
                                           "main_game_learn", std::nullopt, BuildTimeLessonScene,
                                           TimeLessonArt};
