#include "app/lobby/clock_choice_panel.h"

#include <algorithm>
#include <string>

#include "services/language/language_translation.h"
#include "services/ui/art_when_shown.h"
#include "services/ui/press_button.h"
#include "app/lobby/main_control.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprites.h"
#include "engine/render/text.h"

namespace {

constexpr engine::Vec2 kCardSize{1500, 760};
constexpr engine::Vec2 kListSize{1380, 440};
constexpr engine::Vec2 kEntrySize{240, 240};
constexpr float kEntryGap = 36.0f;

// The skins are the pictures that exist, numbered from 1 without gaps.
int CountClockSkins() {
  int count = 0;
  while (engine::Resources::Resolve(MainControl::ClockPicturePath(count + 1), {".svg", ".png"}))
    ++count;
  return count;
}

void BuildEntry(engine::GameObject* content, int index, float startX, MainControl& control) {
  const int face = index + 1;
  const float x = startX + index * (kEntrySize.x + kEntryGap) + kEntrySize.x / 2;
  engine::Button* entry = ui::MakePressButton("Clock" + std::to_string(face), content,
                                          ui::At(0, 0.5f, {x, 0}, kEntrySize), "");
  entry->GetComponent<engine::Image>()->SetSprite(control.changeClockSprite[0]);
  ui::MakeImage("Face", &entry->gameObject(), ui::At(0.5f, 0.5f, {0, 0}, {196, 196}),
                MainControl::ClockPicturePath(face))
      ->SetRaycastTarget(false);
  ui::MakeImage("Tick", &entry->gameObject(), ui::At(1, 1, {-16, -16}, {84, 84}), "Lobby/tick")
      ->SetRaycastTarget(false);
  entry->onClick().Connect([lobby = engine::Ref<MainControl>(&control), face] {
    if (lobby) lobby->UpdateClockUI(face);
  });
}

// Child 3 of the panel: the scroll view whose child 0 / child 0 holds the entries.
void BuildEntryList(engine::GameObject* panel, MainControl& control) {
  engine::GameObject* list =
      &ui::MakeImage("ClockScroll", panel, ui::At(0.5f, 0.5f, {0, -84}, kListSize), "",
                     engine::Color::Clear())
           ->gameObject();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);
  engine::GameObject* viewport = ui::MakeRect("Viewport", list, ui::Fill());
  viewport->AddComponent<engine::RectMask2D>();
  scroll->SetViewport(viewport);

  const int count = CountClockSkins();
  const float entriesWidth = count * kEntrySize.x + std::max(0, count - 1) * kEntryGap;
  const float width = std::max(entriesWidth, kListSize.x);
  engine::GameObject* content =
      ui::MakeRect("Content", viewport, {{0, 0}, {0, 1}, {0, 0}, {width, 0}, {0, 0.5f}});
  scroll->SetContent(content);
  const float startX = (width - entriesWidth) / 2;
  for (int i = 0; i < count; ++i) BuildEntry(content, i, startX, control);
}

}  // namespace

engine::GameObject* BuildClockChoicePanel(engine::GameObject* canvas, MainControl& control,
                                          LanguageTranslation& translation) {
  control.changeClockSprite = {engine::Sprites::Load("Lobby/clock_entry"),
                               engine::Sprites::Load("Lobby/clock_entry_selected")};
  engine::GameObject* panel = ui::MakeRect("ChangeClockPanel", canvas, ui::Fill());
  // The dimmed screen takes every press, so nothing behind the panel reacts.
  ui::MakeImage("Dim", panel, ui::Fill(), "", engine::Color{0.05f, 0.12f, 0.25f, 0.6f});
  engine::Image* card = ui::MakeImage("Card", panel, ui::At(0.5f, 0.5f, {0, 0}, kCardSize), "");
  panel->AddComponent<ArtWhenShown>()->Add(card, kClockChoiceCard);
  engine::Text* title =
      ui::MakeText("main_changeclock", panel, ui::At(0.5f, 0.5f, {0, 282}, {1100, 110}), "", 64,
                   engine::Color::White());
  title->SetResizeTextForBestFit(true);
  title->SetResizeTextMinSize(30);
  title->SetResizeTextMaxSize(64);
  translation.textTranslations.push_back(title);
  BuildEntryList(panel, control);
  engine::Button* close =
      ui::MakePressButton("CloseButton", panel,
                      ui::At(0.5f, 0.5f, {kCardSize.x / 2 - 30, kCardSize.y / 2 - 30}, {120, 120}),
                      "Lobby/button_close");
  close->onClick().Connect([lobby = engine::Ref<MainControl>(&control)] {
    if (lobby) lobby->CloseChangeClockPanel();
  });
  control.changeClockPanel = panel;
  panel->SetActive(false);
  return panel;
}
