#pragma once

#include "games/take_the_quiz/take_the_quiz_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> TakeTheQuizArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/TakeTheQuiz/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/hint_hand", "Games/SetTheTime/home_button", "Games/SetTheTime/score_right",
       "Games/SetTheTime/score_wrong"}));
}

inline constexpr GameEntry kTakeTheQuizGame{kTakeTheQuizSceneName, "Lobby/game_take_the_quiz",
                                            "main_game_quiz", std::nullopt, BuildTakeTheQuizScene,
                                            TakeTheQuizArt};
