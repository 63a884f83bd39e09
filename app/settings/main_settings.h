#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/platform/atomic_file.h"

namespace engine {
class AudioClip;
class Button;
class InputField;
class Slider;
class Text;
}  // namespace engine

class MainProfile;

// The device-wide game settings kept outside the child records (today only whether the music
// plays), and the controller of the settings screen. The map and its file work without the screen.
class MainSettings : public engine::Component {
 public:
  // The back button's states: which page shows.
  enum Pop : std::int32_t {
    kMainPage = 0,
    kProfilePage = 1,
    kProfileForm = 2,
    kLanguagePage = 3,
    kDifficultyPage = 4,
    kClockModePage = 5,
  };
  // What the profile form's confirm does.
  static constexpr std::int32_t kAddProfile = 1;
  static constexpr std::int32_t kEditProfile = 2;
  static constexpr int kFirstAge = 4;
  static constexpr std::size_t kNameLimit = 16;

  // Scene settings of the screen.
  engine::Ref<engine::GameObject> controlPanels;
  engine::Ref<engine::GameObject> topbarChoices;
  engine::Ref<engine::GameObject> topbarTitles;
  engine::Ref<engine::GameObject> diffParent;
  engine::Ref<engine::GameObject> clockModeParent;
  engine::Ref<engine::Text> levelDifficultyTxt;
  engine::Ref<engine::Text> clockModeTxt;
  engine::Ref<engine::Slider> backgroundMusicSlider;
  std::shared_ptr<const engine::AudioClip> backgroundMusic;
  std::int32_t currentPop = kMainPage;

  // Scene settings of the profile page.
  engine::Ref<engine::GameObject> canvasTrans;
  engine::Ref<engine::GameObject> popUpPanels;
  engine::Ref<engine::GameObject> avatarScrollViewContent;
  engine::Ref<engine::GameObject> profileParent;
  engine::Ref<engine::InputField> profileInputField;
  // The form's line under the name: a refused name, the length limit, a save that failed.
  engine::Ref<engine::Text> profileFormNote;
  engine::Ref<MainProfile> currentPlayer;
  // [0] an age button, [1] an avatar button.
  std::array<engine::Ref<engine::Button>, 2> prevButton;
  std::array<engine::Ref<engine::Button>, 2> initButton;
  std::array<engine::Ref<engine::Button>, 2> currButton;
  std::int32_t opsCode = 0;

  // Members keep the order they were read or added in, so a rewrite keeps the file's shape.
  using ConfigMap = nlohmann::ordered_map<std::string, std::string>;

  static constexpr const char* kMusicKey = "Music";
  static constexpr const char* kOn = "True";
  static constexpr const char* kOff = "False";
  // The music mixer's "Volume" for the setting; on is +20 dB, not 0 dB.
  static constexpr float kMusicOnDecibels = 20.0f;
  static constexpr float kMusicOffDecibels = -80.0f;

  // One setting and whatever else a file carried; a bigger file is kept aside as damaged.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // The process-wide map, "Music" = "True" until a read replaces it. A new runtime starts afresh.
  static ConfigMap& ConfigSetting();

  // Loads the map from the file. With no settings folder yet it writes the map instead (and a
  // failure of that write passes to the caller). A missing, unreadable or malformed file is
  // logged with what failed and leaves the map as the failing step left it; an unreadable or
  // malformed one is kept aside as GameSettings.json.corrupt-<UTC time>.
  static void readConfig();
  // Writes the whole map through the atomic writer; failures (engine::FileError) pass on.
  static void saveConfig(engine::AtomicFile::Flush flush = engine::AtomicFile::Flush::ToStorage);
  // Stores the music setting, raises MusicChanged so the playing music follows at once, and
  // writes the file; a failed write passes on after the setting has taken effect.
  static void SetSharedMusic(bool enabled);
  // Raised with the new music setting before it is written.
  static engine::Signal<bool>& MusicChanged();

  // "True" plays; any other text mutes; no entry plays.
  static bool MusicEnabled();
  static float MusicDecibels(bool enabled) {
    return enabled ? kMusicOnDecibels : kMusicOffDecibels;
  }
  // <data folder>/Player/Settings/GameSettings.json
  static std::filesystem::path ConfigPath();

  void Awake() override;
  void Start() override;
  // Closing the window here keeps what the back button would have written.
  void OnApplicationQuit() override;

  // Pages and the back chain.
  void changeTab(int selected);
  void OpenProfileTab();
  void OpenLanguageTab();
  void OpenDifficultyTab();
  void OpenClockModeTab();
  void BackButton();

  // The selected child's clock settings.
  void UpdateDifficulty(int index);
  void UpdateClockMode(int index);
  void UpdateSettingText();

  // Music.
  void musicTrigger();
  void toggleButton(bool isOn);

  // Links out of the game.
  void rateButton();
  void sendEmail();
  void sendFeedback(std::string_view email, std::string_view subject, std::string_view body);
  void OpenFacebook();
  void OpenTwitter();
  void socialLink(std::string_view link);

  // The profile page.
  void SetupPlayerProfileUI();
  void AddNewProfile();
  void HandleProfileEditButtonClick(MainProfile* setButton);
  void changeAge(engine::Button* setButton);
  void changeAvatar(engine::Button* setButton);
  void chooseAvatar(bool left);
  void canvasMove(bool input);
  void ConfirmUpdateProfile();
  void CancelUpdateProfile();
  void HandleProfileDeleteButtonClick(MainProfile* setButton);
  void HandleProfileRemovalPanelCancelButtonClick();
  void HandleProfileRemovalPanelDeleteButtonClick();
  void DisplayErrorPanel(std::string errorMessage);
  void HandlePopUpPanelOkButtonClick();
  // The name field changed: says so when the name has reached its limit.
  void NameChanged(const std::string& name);

 private:
  void OpenPage(int title, int page, Pop state);
  void LeavePage(int title, int page);
  void ShowTabButtons(bool shown);
  void MarkEntries(engine::GameObject* parent, int index);
  void LeaveForLobby();
  void WriteSettings(engine::AtomicFile::Flush flush);
  void OpenLink(const std::string& url);

  MainProfile* AddProfileCard();
  void SetupProfileForm();
  engine::GameObject* ProfileForm() const;
  engine::GameObject* AgeRow() const;
  engine::GameObject* AvatarRow() const;
  engine::GameObject* AddButton() const;
  void ShowProfileForm();
  void ShowFormNote(const char* key);
  bool WriteProfiles();
  bool AddProfile(const std::string& name, const std::string& age, const std::string& avatar);
  void CloseFormOn(MainProfile* card);
  void ShowSelectedCard();
  void AccountDeletion();
};
