/*
 * Builds the settings screen in code, as a tree of objects under one canvas. BuildSettingScene
 * creates a single MainSettings controller and passes it to the page builders, which store the
 * parts it must update in its fields and connect the buttons to its methods. Fixed texts are
 * queued in a shared LanguageTranslation, while changing values are left for the controller or the
 * language rows. The controller finds pages, tabs and titles by position, so the order in which
 * they are built here must match its numbers.
 */
#include "app/setting_scene/setting_scene.h"

#include <string>

#include "app/music/music_clips.h"
#include "app/setting_scene/language_setting_rows.h"
#include "app/setting_scene/setting_scene_parts.h"
#include "app/settings/main_settings.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/image.h"
#include "engine/render/slider.h"
#include "engine/render/text.h"
#include "services/language/language_translation.h"
#include "services/shell/scene_art.h"
#include "services/ui/near_square_background_cover.h"
#include "services/ui/press_button.h"

namespace setting_scene {

// The key becomes the object's name and the text starts empty. The label is queued in
// textTranslations, which is how LanguageTranslation gets to fill it; one left out of that list
// would stay blank.
engine::Text* MakeLabel(std::string key, engine::GameObject* parent, const ui::Placement& at,
                        int size, LanguageTranslation& translation, engine::Color color) {
  engine::Text* label = ui::MakeText(std::move(key), parent, at, "", size, color);
  label->SetResizeTextForBestFit(true);
  // Long translations may shrink to half the size but not below 12: a size of 46 can go down to
  // 23, while a size of 20 stops at 12 instead of 10.
  label->SetResizeTextMinSize(std::max(12, size / 2));
  label->SetResizeTextMaxSize(size);
  translation.textTranslations.push_back(label);
  return label;
}

// y is measured from the top edge of the page, so lower rows have more negative values. Rows are
// 120 high and the callers place them 150 apart, which leaves 30 between them.
engine::Button* MakeRow(std::string name, engine::GameObject* parent, float y, std::string key,
                        LanguageTranslation& translation) {
  engine::Button* row = ui::MakePressButton(std::move(name), parent,
                                            ui::At(0.5f, 1, {0, y}, {1400, 120}), "Settings/row");
  MakeLabel(std::move(key), &row->gameObject(), ui::At(0, 0.5f, {470, 0}, {600, 80}), 46,
            translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  // Pictures on a row do not take taps, so a tap on them still reaches the row's button.
  ui::MakeImage("Chevron", &row->gameObject(), ui::At(1, 0.5f, {-60, 0}, {54, 54}),
                "Settings/chevron")
      ->SetRaycastTarget(false);
  return row;
}

// Pages are told apart by their position under panels, not by name, so a new page put between
// others shifts the ones after it.
engine::GameObject* MakePage(std::string name, engine::GameObject* panels) {
  return ui::MakeRect(std::move(name), panels, ui::Fill());
}

}  // namespace setting_scene

namespace {

using setting_scene::kInk;
using setting_scene::MakeLabel;
using setting_scene::MakePage;
using setting_scene::MakeRow;

// Connects a tap to an action on the controller. The Ref is tested at each tap, so an empty one
// calls nothing. The action is copied into the handler and outlives this call.
template <typename Action>
void OnClick(engine::Button* button, MainSettings& control, Action action) {
  button->onClick().Connect([screen = engine::Ref<MainSettings>(&control), action] {
    if (screen) action(*screen);
  });
}

// Not queued for translation, because its text depends on a setting: ShowCaption fills the
// difficulty and clock values. Whoever sets the text must also choose the language's font.
engine::Text* MakeValue(engine::Button* row) {
  engine::Text* value =
      ui::MakeText("Value", &row->gameObject(), ui::At(1, 0.5f, {-400, 0}, {560, 80}), "", 40,
                   setting_scene::kSoftInk, engine::TextAnchor::MiddleRight);
  // Lets a long value shrink from 40 down to 20 to stay inside its box.
  value->SetResizeTextForBestFit(true);
  value->SetResizeTextMinSize(20);
  value->SetResizeTextMaxSize(40);
  return value;
}

void MakeRowIcon(engine::Button* row, std::string_view picture) {
  ui::MakeImage("Icon", &row->gameObject(), ui::At(0, 0.5f, {80, 0}, {84, 84}), picture)
      ->SetRaycastTarget(false);
}

// Builds a slider used as a two-state picture: value 0 puts the knob on the left and 1 on the
// right. toggleButton sets the value.
engine::Slider* BuildMusicSwitch(engine::Button* row) {
  engine::Image* track =
      ui::MakeImage("MusicSwitch", &row->gameObject(), ui::At(1, 0.5f, {-220, 0}, {180, 90}),
                    "Settings/switch_track");
  // The track lies over the row, so it must let the tap through or the music could not be switched
  // by touching the switch itself.
  track->SetRaycastTarget(false);
  auto* slider = track->gameObject().AddComponent<engine::Slider>();
  // Only the row's tap flips the music; the switch just shows it.
  slider->SetInteractable(false);
  engine::ColorBlock colors;
  // A slider that is not interactable is drawn in its disabled colour, and white keeps the
  // pictures at their own colours.
  colors.disabledColor = engine::Color::White();
  slider->SetColors(colors);
  engine::GameObject* fillArea = ui::MakeRect("Fill Area", &track->gameObject(), ui::Fill());
  engine::Image* fill = ui::MakeImage("Fill", fillArea, ui::Fill(), "Settings/switch_fill");
  fill->SetRaycastTarget(false);
  // The area is 90 narrower than the 180 wide track, so the knob's centre runs from 45 to 135.
  // With a knob 80 wide its edges stay between 5 and 175, inside the track.
  engine::GameObject* handleArea = ui::MakeRect("Handle Slide Area", &track->gameObject(),
                                                {{0, 0}, {1, 1}, {0, 0}, {-90, 0}, {0.5f, 0.5f}});
  engine::Image* handle = ui::MakeImage("Handle", handleArea, ui::At(0, 0.5f, {0, 0}, {80, 80}),
                                        "Settings/switch_knob");
  handle->SetRaycastTarget(false);
  // The slider moves these two rects itself when its value changes, so both must be children of
  // its track.
  slider->SetFillRect(&fill->gameObject());
  slider->SetHandleRect(&handle->gameObject());
  return slider;
}

// Creates page 0, the one shown at the start. The value texts are handed to the controller as they
// are made; without that, UpdateDifficulty and UpdateClockMode would skip their captions.
void BuildSettingsPage(engine::GameObject* panels, MainSettings& control,
                       LanguageTranslation& translation, LanguageSettingRows& rows) {
  engine::GameObject* page = MakePage("SettingsPage", panels);
  engine::Button* profiles = MakeRow("ProfileRow", page, -90, "setting_profiles", translation);
  MakeRowIcon(profiles, "Avatar/Avatar_00");
  OnClick(profiles, control, [](MainSettings& s) { s.OpenProfileTab(); });

  engine::Button* difficulty =
      MakeRow("DifficultyRow", page, -240, "setting_choice_difficulty", translation);
  MakeRowIcon(difficulty, "Settings/icon_level");
  control.levelDifficultyTxt = MakeValue(difficulty);
  OnClick(difficulty, control, [](MainSettings& s) { s.OpenDifficultyTab(); });

  engine::Button* mode =
      MakeRow("ClockModeRow", page, -390, "setting_choice_clockmode", translation);
  MakeRowIcon(mode, "Settings/icon_clock");
  control.clockModeTxt = MakeValue(mode);
  OnClick(mode, control, [](MainSettings& s) { s.OpenClockModeTab(); });

  engine::Button* language = MakeRow("LanguageRow", page, -540, "setting_language", translation);
  MakeRowIcon(language, "Settings/icon_language");
  // The language value goes to LanguageSettingRows rather than to the controller, unlike the
  // values of the rows above.
  rows.settingLanguageTxt = MakeValue(language);
  OnClick(language, control, [](MainSettings& s) { s.OpenLanguageTab(); });

  engine::Button* music = MakeRow("MusicRow", page, -690, "setting_music", translation);
  MakeRowIcon(music, "Settings/icon_music");
  // This row opens no page, so its arrow is hidden. The lookup depends on the name MakeRow gives
  // the arrow, and its result is used without a check.
  music->gameObject().FindChild("Chevron")->SetActive(false);
  control.backgroundMusicSlider = BuildMusicSwitch(music);
  OnClick(music, control, [](MainSettings& s) { s.musicTrigger(); });
}

// Creates page 1, whose position must match the changeTab(1) of the help tab. Its rows call the
// controller directly and show no value, so nothing is stored here.
void BuildHelpPage(engine::GameObject* panels, MainSettings& control,
                   LanguageTranslation& translation) {
  engine::GameObject* page = MakePage("HelpPage", panels);
  engine::Button* rate = MakeRow("RateRow", page, -90, "setting_rate", translation);
  MakeRowIcon(rate, "Settings/icon_star");
  OnClick(rate, control, [](MainSettings& s) { s.rateButton(); });
  engine::Button* mail = MakeRow("FeedbackRow", page, -240, "setting_feedback", translation);
  MakeRowIcon(mail, "Settings/icon_mail");
  OnClick(mail, control, [](MainSettings& s) { s.sendEmail(); });
  engine::Button* facebook = MakeRow("FacebookRow", page, -390, "setting_facebook", translation);
  MakeRowIcon(facebook, "Settings/icon_facebook");
  OnClick(facebook, control, [](MainSettings& s) { s.OpenFacebook(); });
  engine::Button* twitter = MakeRow("TwitterRow", page, -540, "setting_twitter", translation);
  MakeRowIcon(twitter, "Settings/icon_twitter");
  OnClick(twitter, control, [](MainSettings& s) { s.OpenTwitter(); });
}

// A tab needs its icon as the first child: changeTab tints the tab and its child 0 together, so
// the label must be added after the icon.
engine::Button* BuildTab(std::string name, engine::GameObject* choices, float x,
                         std::string_view icon, std::string key, LanguageTranslation& translation) {
  engine::Button* tab = ui::MakePressButton(std::move(name), choices,
                                            ui::At(0.5f, 0.5f, {x, 0}, {360, 110}), "Settings/tab");
  ui::MakeImage("Icon", &tab->gameObject(), ui::At(0, 0.5f, {62, 0}, {72, 72}), icon)
      ->SetRaycastTarget(false);
  MakeLabel(std::move(key), &tab->gameObject(), ui::At(0, 0.5f, {220, 0}, {220, 70}), 40,
            translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  return tab;
}

// Builds the back button, the tabs and the page titles. Tabs and titles share the same middle
// area, which is why OpenPage hides the tabs before it shows a title.
void BuildTopBar(engine::GameObject* screen, MainSettings& control,
                 LanguageTranslation& translation) {
  engine::GameObject* bar =
      &ui::MakeImage("TopBar", screen, {{0, 1}, {1, 1}, {0, 0}, {0, 170}, {0.5f, 1}},
                     "Settings/topbar")
           ->gameObject();
  engine::Button* back = ui::MakePressButton(
      "BackButton", bar, ui::At(0, 0.5f, {110, 6}, {130, 130}), "Settings/button_back");
  OnClick(back, control, [](MainSettings& s) { s.BackButton(); });

  engine::GameObject* choices =
      ui::MakeRect("Choices", bar, ui::At(0.5f, 0.5f, {0, 6}, {800, 120}));
  // The tabs are created in page order, since changeTab compares a tab's position with the page
  // number. At -195 and 195 their centres are 390 apart, which leaves 30 between tabs 360 wide.
  OnClick(BuildTab("SettingsTab", choices, -195, "Lobby/icon_settings", "setting_settings",
                   translation),
          control, [](MainSettings& s) { s.changeTab(0); });
  OnClick(BuildTab("HelpTab", choices, 195, "Settings/icon_help", "setting_help", translation),
          control, [](MainSettings& s) { s.changeTab(1); });
  control.topbarChoices = choices;

  engine::GameObject* titles = ui::MakeRect("Titles", bar, ui::At(0.5f, 0.5f, {0, 6}, {1200, 120}));
  // This order is fixed by the title constants of the controller: profiles 0, language 1,
  // difficulty 2, clock mode 3. All start hidden and OpenPage shows the one it needs.
  for (const char* key : {"setting_title_profiles", "setting_title_language",
                          "setting_choice_difficulty", "setting_choice_clockmode"}) {
    MakeLabel(key, titles, ui::Fill(), 64, translation, engine::Color::White())
        ->gameObject()
        .SetActive(false);
  }
  control.topbarTitles = titles;
}

}  // namespace

// The entries ending in a slash name whole groups of pictures, while the last one names a single
// picture, so the other reward art is not asked for.
std::vector<std::string> SettingSceneArt() {
  // The forms' buttons are the reward panel's green one.
  return SceneArt::Gather({"Settings/", "Avatar/", "Reward/button_green"});
}

// Ties the scene's name to its builder and registers the templates along with it, so both are
// known before the scene is asked for by name.
void RegisterSettingScene() {
  engine::SceneManager::Register(kSettingSceneName, BuildSettingScene);
  setting_scene::RegisterTemplates();
}

// Creates the controller and its helpers first, because every builder after them stores parts in
// them or connects buttons to them.
void BuildSettingScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Hex(0x9fe0ff));

  engine::GameObject* controller = engine::GameObject::Create("SettingControl");
  auto* control = controller->AddComponent<MainSettings>();
  auto* translation = controller->AddComponent<LanguageTranslation>();
  // Kept after the first pass: a language picked on this screen translates it again at once.
  translation->dontDestroy = true;
  auto* rows = controller->AddComponent<LanguageSettingRows>();
  // Only loaded here; the controller passes it to the background music in Start.
  control->backgroundMusic = engine::AudioClips::Load(MusicClips::kSettings);

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  ui::MakeCanvas(canvas, 0);
  // The pages are laid out for the full height: wider screens show more at the sides, and
  // squarer ones are fitted to the width and get a taller canvas.
  canvas->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1.0f);
  engine::GameObject* screen = ui::MakeRect("Screen", canvas, ui::Fill());
  // canvasMove shifts this object. The pages, the top bar and the pop-ups are all built under it,
  // so they rise together.
  control->canvasTrans = screen;
  // Wide enough for an extra-wide screen, and grown to cover a taller canvas.
  engine::Image* background =
      ui::MakeImage("Background", screen, ui::At(0.5f, 0.5f, {0, 0}, {2600, 1460}),
                    "Settings/settings_background");
  NearSquareBackgroundCover::Apply(&background->gameObject());
  // Leaves room for the top bar, which is 170 high. The area is 170 shorter than the screen and
  // its centre is 85 lower, so its top edge drops by 85 + 85 = 170 and its bottom edge stays in
  // place.
  engine::GameObject* panels = ui::MakeRect(
      "ControlPanels", screen, {{0.5f, 0}, {0.5f, 1}, {0, -85}, {1600, -170}, {0.5f, 0.5f}});
  control->controlPanels = panels;
  // The calls from here to BuildChoicePages fix the page numbers: settings 0, help 1, profiles 2,
  // then the choice pages. Swapping two calls would make the controller open the wrong page.
  BuildSettingsPage(panels, *control, *translation, *rows);
  BuildHelpPage(panels, *control, *translation);
  setting_scene::BuildProfilePage(panels, *control, *translation);
  setting_scene::BuildChoicePages(panels, *control, *translation);
  // Runs after all pages exist and starts at 1, so just the settings page is left showing.
  for (int page = 1; page < panels->childCount(); ++page) panels->GetChild(page)->SetActive(false);
  BuildTopBar(screen, *control, *translation);
  // Built last, so that the pop-ups lie over the pages and the top bar.
  setting_scene::BuildPopUps(screen, *control, *translation);
}
