// The settings screen's pages, back chain, clock settings and music switch.
#include <exception>
#include <string>

#include "app/music/central_bgm_control.h"
#include "app/music/music_mixer.h"
#include "app/review/in_app_review_control.h"
#include "app/root/central_control.h"
#include "app/setting_scene/settings_entry_hook.h"
#include "app/settings/main_settings.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/render/image.h"
#include "engine/render/slider.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/language/language_translation.h"
#include "services/player/game_user_manager.h"

namespace {

constexpr const char* kLobbyScene = "MainScene";
// A stored flag that asks Start to open the profile page; it works for one visit.
constexpr const char* kOpenPlayerProfileKey = "OpenPlayerProfile";
constexpr engine::Color kTabOn{1, 1, 1, 1};
constexpr engine::Color kTabOff{0.6f, 0.6f, 0.6f, 1};
// The pages of controlPanels past the tab pages, and their titles under topbarTitles.
constexpr int kProfilePanel = 2, kDifficultyPanel = 3, kLanguagePanel = 4, kClockModePanel = 5;
// These follow the order in which BuildTopBar creates the titles, which is not the page order:
// language is title 1 but page 4, and difficulty is title 2 but page 3.
constexpr int kProfileTitle = 0, kLanguageTitle = 1, kDifficultyTitle = 2, kClockModeTitle = 3;

// A missing parent or a position outside its children is ignored, so callers need no checks of
// their own.
void SetShown(engine::GameObject* parent, int child, bool shown) {
  if (parent && child >= 0 && child < parent->childCount())
    parent->GetChild(child)->SetActive(shown);
}

void Tint(engine::GameObject* object, engine::Color color) {
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->SetColor(color);
}

// An unknown mode gives an empty key, and the callers then leave the caption as it is.
std::string ClockModeKey(int mode) {
  switch (mode) {
    case 0:
      return "timegame_clockmode_24hour";
    case 1:
      return "timegame_clockmode_12hourAMPM";
    case 2:
      return "timegame_clockmode_12hour";
    default:
      return {};
  }
}

// Captions are set here, not from the table by name, so they take the language's font here too.
void ShowCaption(engine::Text* caption, std::string text) {
  if (!caption) return;
  caption->SetText(std::move(text));
  LanguageFonts::Apply(caption, LanguageCatalog::Current().WideFont);
}

// The outcome is ignored, so a save that reports failure shows nothing to the player.
void SaveSelectedChild() {
  GameUserManager::SaveUserData([](bool) {});
}

}  // namespace

// The stored settings are read first, because the switch is then set from them.
void MainSettings::Awake() {
  readConfig();
  // The switch shows the stored setting from the first frame.
  toggleButton(MusicEnabled());
}

// The order matters: SetupPlayerProfileUI may set the selected child, and the difficulty and clock
// mode are then read from that child. The profile page is opened after changeTab(0), which would
// otherwise show the first page over it.
void MainSettings::Start() {
  if (auto* translation = GetComponent<LanguageTranslation>()) translation->updateTranslation();
  CentralControl* root = CentralControl::Instance();
  if (root) root->SetSceneLabel(SceneLabelEnum::MAIN_SETTING);
  if (InAppReviewControl* review = InAppReviewControl::Instance(); review && review->AllowReview())
    review->CallReview();
  changeTab(0);
  SetupPlayerProfileUI();
  // The update methods are used here to draw the marks and captions. They also store the same
  // values back and save them.
  if (const PlayerProfile* player = GameUserManager::SelectedPlayer()) {
    UpdateDifficulty(player->clockLevel);
    UpdateClockMode(player->clockMode);
  }
  SetupProfileForm();
  if (root && root->CentralBGM()) {
    root->CentralBGM()->changeSceneClip();
    root->CentralBGM()->insertClip(backgroundMusic);
  }
  if (engine::Prefs::GetInt(kOpenPlayerProfileKey) == 1) {
    // Cleared before the page opens, so the next visit starts on the normal page.
    engine::Prefs::SetInt(kOpenPlayerProfileKey, 0);
    OpenProfileTab();
  }
  if (root) root->InitLoading(false);
  SettingsEntryHook::Call(controlPanels.get());
}

// Shows one tab page and hides the other tab pages. The loop runs over the tabs only, so with two
// tabs changeTab(1) shows page 1 and hides page 0, while pages from 2 up are left alone.
void MainSettings::changeTab(int selected) {
  if (!topbarChoices) return;
  SetShown(controlPanels.get(), selected, true);
  for (int index = 0; index < topbarChoices->childCount(); ++index) {
    engine::GameObject* tab = topbarChoices->GetChild(index);
    const engine::Color color = index == selected ? kTabOn : kTabOff;
    Tint(tab, color);
    Tint(tab->childCount() > 0 ? tab->GetChild(0) : nullptr, color);
    if (index != selected) SetShown(controlPanels.get(), index, false);
  }
}

void MainSettings::ShowTabButtons(bool shown) {
  if (!topbarChoices) return;
  for (const auto& tab : topbarChoices->children()) tab->SetActive(shown);
}

// Pages that replace the tabs all open this way: everything is hidden first, then one title and
// one page are shown. The state stored at the end tells BackButton which page to undo.
void MainSettings::OpenPage(int title, int page, Pop state) {
  if (controlPanels) {
    for (const auto& child : controlPanels->children()) child->SetActive(false);
  }
  ShowTabButtons(false);
  SetShown(topbarTitles.get(), title, true);
  SetShown(controlPanels.get(), page, true);
  currentPop = state;
}

// Undoes OpenPage. changeTab(0) brings back the first page but does not reach pages past the tabs,
// so the page being left is hidden separately.
void MainSettings::LeavePage(int title, int page) {
  changeTab(0);
  ShowTabButtons(true);
  SetShown(topbarTitles.get(), title, false);
  SetShown(controlPanels.get(), page, false);
  currentPop = kMainPage;
}

void MainSettings::OpenProfileTab() {
  OpenPage(kProfileTitle, kProfilePanel, Pop::kProfilePage);
}

void MainSettings::OpenLanguageTab() {
  OpenPage(kLanguageTitle, kLanguagePanel, Pop::kLanguagePage);
}

void MainSettings::OpenDifficultyTab() {
  OpenPage(kDifficultyTitle, kDifficultyPanel, Pop::kDifficultyPage);
}

void MainSettings::OpenClockModeTab() {
  OpenPage(kClockModeTitle, kClockModePanel, Pop::kClockModePage);
}

// Goes one step back according to currentPop: from the form to the profile page, from any page to
// the main page, and from there to the lobby. Each branch must set the next state, or the
// following press would repeat the same step.
void MainSettings::BackButton() {
  switch (currentPop) {
    case kMainPage:
      LeaveForLobby();
      break;
    case kProfilePage:
      if (controlPanels) {
        for (const auto& child : controlPanels->children()) child->SetActive(false);
      }
      ShowTabButtons(true);
      SetShown(topbarTitles.get(), kProfileTitle, false);
      SetShown(controlPanels.get(), 0, true);
      currentPop = kMainPage;
      break;
    // The profile page under the form was never hidden, so only the form and its parent are
    // closed. The canvas goes back to its resting place in case it was lifted.
    case kProfileForm:
      SetShown(popUpPanels.get(), 1, false);
      if (popUpPanels) popUpPanels->SetActive(false);
      canvasMove(false);
      currentPop = kProfilePage;
      break;
    case kLanguagePage:
      // The translation table is loaded again before the captions are rebuilt, because they take
      // their words from it.
      LanguageSetting::initJsonTranslationFile();
      UpdateSettingText();
      LeavePage(kLanguageTitle, kLanguagePanel);
      break;
    case kDifficultyPage:
      LeavePage(kDifficultyTitle, kDifficultyPanel);
      break;
    case kClockModePage:
      LeavePage(kClockModeTitle, kClockModePanel);
      break;
    default:
      break;
  }
}

// The window is closing: written whole, but not waited for until it is on the disk.
void MainSettings::OnApplicationQuit() {
  // Differs from leaving for the lobby, where the write is waited for.
  WriteSettings(engine::AtomicFile::Flush::None);
}

void MainSettings::WriteSettings(engine::AtomicFile::Flush flush) {
  try {
    saveConfig(flush);
  } catch (const std::exception& failure) {
    // The choice stays in force for this run; the lobby must open (or the game end) regardless.
    engine::Log::Error(std::string("The game settings were not written: ") + failure.what());
  }
}

// Saves before the scene changes. The root object may be missing, in which case the music and
// player steps are skipped and the lobby still loads.
void MainSettings::LeaveForLobby() {
  WriteSettings(engine::AtomicFile::Flush::ToStorage);
  CentralControl* root = CentralControl::Instance();
  if (root && root->CentralBGM()) root->CentralBGM()->changetoMainSceneClip();
  if (root) root->EnablePlayer(true);
  engine::SceneManager::LoadScene(kLobbyScene);
}

// In each entry child 0 is shown for the chosen one and child 3 for the others. An index outside
// the list leaves every entry unchosen.
void MainSettings::MarkEntries(engine::GameObject* parent, int index) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* entry = parent->GetChild(i);
    // Child 3 is used below, so an entry needs at least four children.
    if (entry->childCount() <= 3) continue;
    entry->GetChild(0)->SetActive(i == index);
    entry->GetChild(3)->SetActive(i != index);
  }
}

// The screen is updated before the child is looked up, so the choice shows even when no child is
// selected. Levels are stored from 0 but labelled from 1: index 0 shows LevelLabel(1).
void MainSettings::UpdateDifficulty(int index) {
  MarkEntries(diffParent.get(), index);
  ShowCaption(levelDifficultyTxt.get(), LanguageSetting::LevelLabel(index + 1));
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  player->clockLevel = index;
  SaveSelectedChild();
}

// Same order as UpdateDifficulty: first the marks and caption, then the selected child's record
// and the save.
void MainSettings::UpdateClockMode(int index) {
  MarkEntries(clockModeParent.get(), index);
  const std::string key = ClockModeKey(index);
  if (!key.empty()) ShowCaption(clockModeTxt.get(), LanguageSetting::getTranslate(key));
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  player->clockMode = index;
  SaveSelectedChild();
}

// Rebuilds the two captions in the current language from the stored values. Unlike the update
// methods it saves nothing and leaves the marks alone.
void MainSettings::UpdateSettingText() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  ShowCaption(levelDifficultyTxt.get(), LanguageSetting::LevelLabel(player->clockLevel + 1));
  const std::string key = ClockModeKey(player->clockMode);
  if (!key.empty()) ShowCaption(clockModeTxt.get(), LanguageSetting::getTranslate(key));
}

// Changes the setting in memory and the mixer's volume at once. The file is written later, when
// the screen is left or the game ends.
void MainSettings::musicTrigger() {
  const bool turnOn = !MusicEnabled();
  ConfigSetting()[kMusicKey] = turnOn ? kOn : kOff;
  if (engine::AudioMixer* mixer = MusicMixer::Group()->audioMixer())
    mixer->SetFloat(MusicMixer::kVolumeParameter, MusicDecibels(turnOn));
  toggleButton(turnOn);
}

// The value is set without a change event, so showing the state cannot count as a tap.
void MainSettings::toggleButton(bool isOn) {
  if (backgroundMusicSlider) backgroundMusicSlider->SetValueWithoutNotify(isOn ? 1.0f : 0.0f);
}
