#include "app/lobby/lobby_games.h"

#include <array>
#include <string>

#include "app/language/language_translation.h"
#include "app/lobby/lobby_buttons.h"
#include "app/lobby/main_control.h"
#include "engine/core/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/text.h"

namespace {

constexpr std::array<LobbyGame, 9> kGames{{
    {"ExploreTheClock", "Lobby/game_explore_the_clock", "main_game_explore", std::nullopt},
    {"LearnTheTime", "Lobby/game_learn_the_time", "main_game_learn", std::nullopt},
    {"SetTheTime", "Lobby/game_set_the_time", "main_game_settime", std::nullopt},
    {"TellTheTime", "Lobby/game_tell_the_time", "main_game_tellthetime", std::nullopt},
    {"TakeTheQuiz", "Lobby/game_take_the_quiz", "main_game_quiz", std::nullopt},
    {"StopTheClock", "Lobby/game_stop_the_clock", "main_game_stopclock", std::nullopt},
    {"DigitalToAnalog", "Lobby/game_digital_to_analog", "main_game_digitaltoanalog", 0},
    {"DigitalToAnalog", "Lobby/game_analog_to_digital", "main_game_analogtodigital", 1},
    {"TimePuzzleMain", "Lobby/game_time_puzzle", "main_game_puzzle", std::nullopt},
}};

constexpr float kListHeight = 620.0f;
constexpr engine::Vec2 kCardSize{400, 580};
constexpr float kCardGap = 40.0f;
constexpr float kListPadding = 70.0f;
constexpr engine::Color kLabelInk = engine::Color::Hex(0x1f3b70);

void ConnectCard(engine::Button* card, const LobbyGame& game, MainControl& control) {
  engine::Ref<MainControl> lobby(&control);
  engine::Ref<engine::Button> pressed(card);
  if (game.matchDirection) {
    card->onClick().Connect([lobby, direction = *game.matchDirection] {
      if (lobby) lobby->LoadDigitaltoAnalog(direction);
    });
  } else {
    card->onClick().Connect([lobby, pressed] {
      if (lobby && pressed) lobby->LoadTimeGames(*pressed);
    });
  }
}

void BuildCard(engine::GameObject* content, int index, const LobbyGame& game, MainControl& control,
               LanguageTranslation& translation) {
  const float x = kListPadding + index * (kCardSize.x + kCardGap) + kCardSize.x / 2;
  ui::Placement at = ui::At(0, 0.5f, {x, 0}, kCardSize);
  engine::Button* card = MakeLobbyButton(std::string(game.scene), content, at, game.picture);
  ConnectCard(card, game, control);
  engine::Text* label = ui::MakeText(std::string(game.label), &card->gameObject(),
                                     ui::At(0.5f, 0, {0, 92}, {350, 130}), "", 50, kLabelInk);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(24);
  label->SetResizeTextMaxSize(50);
  translation.textTranslations.push_back(label);
}

}  // namespace

std::span<const LobbyGame> LobbyGames() {
  return kGames;
}

engine::GameObject* BuildGameList(engine::GameObject* canvas, MainControl& control,
                                  LanguageTranslation& translation) {
  ui::Placement band{{0, 0.5f}, {1, 0.5f}, {0, -40}, {0, kListHeight}, {0.5f, 0.5f}};
  // A clear backdrop, so that a drag between two cards still moves the list.
  engine::GameObject* list =
      &ui::MakeImage("Scroll View", canvas, band, "", engine::Color::Clear())->gameObject();
  list->AddComponent<engine::RectMask2D>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);

  const float width =
      2 * kListPadding + kGames.size() * kCardSize.x + (kGames.size() - 1) * kCardGap;
  ui::Placement strip{{0, 0}, {0, 1}, {0, 0}, {width, 0}, {0, 0.5f}};
  engine::GameObject* content = ui::MakeRect("Content", list, strip);
  scroll->SetContent(content);
  for (int i = 0; i < static_cast<int>(kGames.size()); ++i) {
    BuildCard(content, i, kGames[i], control, translation);
  }
  return list;
}
