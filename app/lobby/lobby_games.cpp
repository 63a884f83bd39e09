#include "app/lobby/lobby_games.h"

#include <algorithm>
#include <string>

#include "services/language/language_translation.h"
#include "services/ui/press_button.h"
#include "app/lobby/main_control.h"
#include "engine/core/game_object.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/text.h"
#include "services/shell/game_catalog.h"

namespace {

constexpr float kListHeight = 620.0f;
constexpr engine::Vec2 kCardSize{400, 580};
constexpr float kCardGap = 40.0f;
constexpr float kListPadding = 70.0f;
constexpr engine::Color kLabelInk = engine::Color::Hex(0x1f3b70);

void ConnectCard(engine::Button* card, const GameEntry& game, MainControl& control) {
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

void BuildCard(engine::GameObject* content, int index, const GameEntry& game, MainControl& control,
               LanguageTranslation& translation) {
  const float x = kListPadding + index * (kCardSize.x + kCardGap) + kCardSize.x / 2;
  ui::Placement at = ui::At(0, 0.5f, {x, 0}, kCardSize);
  engine::Button* card = ui::MakePressButton(std::string(game.scene), content, at, game.picture);
  ConnectCard(card, game, control);
  engine::Text* label = ui::MakeText(std::string(game.label), &card->gameObject(),
                                     ui::At(0.5f, 0, {0, 92}, {350, 130}), "", 50, kLabelInk);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(24);
  label->SetResizeTextMaxSize(50);
  translation.textTranslations.push_back(label);
}

}  // namespace

engine::GameObject* BuildGameList(engine::GameObject* canvas, MainControl& control,
                                  LanguageTranslation& translation) {
  ui::Placement band{{0, 0.5f}, {1, 0.5f}, {0, -40}, {0, kListHeight}, {0.5f, 0.5f}};
  // A clear backdrop, so that a drag between two cards still moves the list.
  engine::GameObject* list =
      &ui::MakeImage("Scroll View", canvas, band, "", engine::Color::Clear())->gameObject();
  list->AddComponent<engine::RectMask2D>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);

  const std::span<const GameEntry> games = GameCatalog::Games();
  const float count = static_cast<float>(games.size());
  const float width = 2 * kListPadding + count * kCardSize.x + std::max(0.0f, count - 1) * kCardGap;
  ui::Placement strip{{0, 0}, {0, 1}, {0, 0}, {width, 0}, {0, 0.5f}};
  engine::GameObject* content = ui::MakeRect("Content", list, strip);
  scroll->SetContent(content);
  for (int i = 0; i < static_cast<int>(games.size()); ++i) {
    BuildCard(content, i, games[static_cast<std::size_t>(i)], control, translation);
  }
  return list;
}
