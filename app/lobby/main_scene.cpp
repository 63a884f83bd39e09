#include "app/lobby/main_scene.h"

#include <string>

#include "app/lobby/clock_choice_panel.h"
#include "app/lobby/lobby_canvas_match.h"
#include "app/lobby/lobby_games.h"
#include "app/lobby/main_control.h"
#include "engine/platform/resources.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/ui/canvas_scale_fit.h"
#include "services/ui/press_button.h"
#include "services/ui/ui_builder.h"

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x1f3b70);

// Anchored at the top-right corner and placed by its right edge, so the row keeps its margin
// whatever the screen's width.
ui::Placement TopRight(float right, engine::Vec2 size) {
  return {{1, 1}, {1, 1}, {right, -130}, size, {1, 0.5f}};
}

engine::Text* MakeLabel(std::string key, engine::GameObject* parent, const ui::Placement& at,
                        int size, LanguageTranslation& translation) {
  engine::Text* label = ui::MakeText(std::move(key), parent, at, "", size, kInk);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(18);
  label->SetResizeTextMaxSize(size);
  translation.textTranslations.push_back(label);
  return label;
}

void BuildClockFaceButton(engine::GameObject* ui, MainControl& control) {
  engine::Button* button = ui::MakePressButton("ChangeClockButton", ui, TopRight(-400, {200, 200}),
                                               "Lobby/button_clock");
  ui::MakeImage("ClockFace", &button->gameObject(), ui::At(0.5f, 0.5f, {0, 0}, {164, 164}), "")
      ->SetRaycastTarget(false);
  button->onClick().Connect([lobby = engine::Ref<MainControl>(&control)] {
    if (lobby) lobby->OpenChangeClockPanel();
  });
  control.changeClockButton = &button->gameObject();
}

void BuildCityButton(engine::GameObject* ui, MainControl& control,
                     LanguageTranslation& translation) {
  engine::Button* button =
      ui::MakePressButton("CityButton", ui, TopRight(-40, {330, 200}), "Lobby/button_city");
  MakeLabel("main_city", &button->gameObject(), ui::At(0.5f, 0, {0, 46}, {260, 52}), 40,
            translation);
  button->onClick().Connect([lobby = engine::Ref<MainControl>(&control)] {
    if (lobby) lobby->LoadCityScene();
  });
}

// The grown-ups' buttons sit low in the corners, with a word beside the icon.
engine::Button* BuildAdultButton(std::string name, engine::GameObject* ui, float anchorX, float x,
                                 std::string icon, std::string key,
                                 LanguageTranslation& translation) {
  engine::Button* button = ui::MakePressButton(
      std::move(name), ui, ui::At(anchorX, 0, {x, 78}, {330, 112}), "Lobby/button_pill");
  ui::MakeImage("Icon", &button->gameObject(), ui::At(0, 0.5f, {62, 0}, {84, 84}), icon)
      ->SetRaycastTarget(false);
  MakeLabel(std::move(key), &button->gameObject(), ui::At(0, 0.5f, {212, 0}, {188, 70}), 36,
            translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  return button;
}

void BuildAdultButtons(engine::GameObject* ui, MainControl& control,
                       LanguageTranslation& translation) {
  engine::Ref<MainControl> lobby(&control);
  BuildAdultButton("SettingButton", ui, 0, 205, "Lobby/icon_settings", "main_settings", translation)
      ->onClick()
      .Connect([lobby] {
        if (lobby) lobby->LoadSettingScene();
      });
  BuildAdultButton("MoreAppsButton", ui, 1, -205, "Lobby/icon_more_apps", "main_moreapps",
                   translation)
      ->onClick()
      .Connect([lobby] {
        if (lobby) lobby->LoadMoreApps();
      });
}

}  // namespace

std::vector<std::string> MainSceneArt() {
  std::vector<std::string> art = engine::Resources::List("Lobby", {".svg", ".png"});
  std::erase(art, kClockChoiceCard);
  for (std::string& picture : engine::Resources::List("ClockList", {".svg", ".png"}))
    art.push_back(std::move(picture));
  return art;
}

void BuildMainScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Hex(0x7fd3f5));

  engine::GameObject* controller = engine::GameObject::Create("MainControl");
  auto* control = controller->AddComponent<MainControl>();
  auto* translation = controller->AddComponent<LanguageTranslation>();

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  ui::MakeCanvas(canvas, 0);
  canvas->AddComponent<LobbyCanvasMatch>();
  // Grown, never stretched, until the sky and the grass cover a window of any shape.
  engine::Image* background = ui::MakeImage(
      "Background", canvas, ui::At(0.5f, 0.5f, {0, 0}, {2240, 1260}), "Lobby/lobby_background");
  CanvasScaleFit::Apply(&background->gameObject(), CanvasScaleFit::Mode::Cover);
  BuildGameList(canvas, *control, *translation);
  engine::GameObject* ui = ui::MakeRect("UI", canvas, ui::Fill());
  BuildClockFaceButton(ui, *control);
  BuildCityButton(ui, *control, *translation);
  BuildAdultButtons(ui, *control, *translation);
  BuildClockChoicePanel(canvas, *control, *translation);
}
