// The settings screen's profile page: the children's cards and the form that adds and edits them.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/setting_scene/main_profile.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/render/utf8_text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "services/player/profile_json.h"

namespace {

constexpr const char* kCardTemplate = "Settings/ProfileCard";
// AvatarRow looks this path up from the form only when avatarScrollViewContent is not set.
constexpr const char* kAvatarRowPath = "Avatar/ScrollView/Viewport/Content";
// Positions of the panels among popUpPanels' children. Reordering those children would make the
// handlers below open the wrong panel. BackButton also reaches the form, by a plain 1.
constexpr int kFormPanel = 1, kMessagePanel = 2, kRemovalPanel = 3;
// One sideways step of the avatar row in chooseAvatar, and also the visible width its right-hand
// limit is worked out from.
constexpr float kAvatarPageWidth = 2000.0f;
constexpr float kCanvasLift = 500.0f;
constexpr engine::Color Rgb(float red, float green, float blue) {
  return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
}
constexpr engine::Color kAgeOff = Rgb(150, 150, 150);
constexpr engine::Color kAvatarOff = Rgb(130, 130, 130);
constexpr engine::Color kFrameOff = Rgb(129, 57, 20);
constexpr engine::Color kFrameOn = Rgb(127, 250, 102);
// A delete whose file write failed; "E1" is the store's own code for a missing child.
constexpr const char* kWriteFailedCode = "E2";

// A missing object or one without an Image is skipped. changeAge and changeAvatar rely on this,
// because prevButton may hold no button yet.
void SetColor(engine::GameObject* object, engine::Color color) {
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->SetColor(color);
}

void SetColor(engine::Button* button, engine::Color color) {
  if (button) SetColor(&button->gameObject(), color);
}

// The frame of an avatar button is its first child. The result is null for no button or a
// childless one, which SetColor accepts.
engine::GameObject* FirstChild(const engine::Button* button) {
  return button && button->gameObject().childCount() > 0 ? button->gameObject().GetChild(0)
                                                         : nullptr;
}

// A whole number, or none for anything else (such as "YourAge" or an empty text).
std::optional<int> WholeNumber(std::string_view text) {
  // from_chars stops at the first character that is not a digit, so the end check is what refuses
  // "12a", where it stops after two characters. A number too large for int comes back as an error
  // and also gives none. A minus sign is accepted, so callers must handle negative values.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The button at `position` of `row`, or the first one when the record holds a choice the form
// does not offer.
engine::Button* ChoiceAt(engine::GameObject* row, std::optional<int> position) {
  if (!row || row->childCount() == 0) return nullptr;
  // In a row of 8, position 3 gives 3, while 8, -1 and no position all give 0. The result may
  // still be null when the child at that index has no Button.
  const int index = position && *position >= 0 && *position < row->childCount() ? *position : 0;
  return row->GetChild(index)->GetComponent<engine::Button>();
}

// Nothing but spaces, tabs and line breaks, also the wide and no-break spaces of other scripts.
bool IsBlankName(std::string_view name) {
  // Kept as strings rather than single characters because several of these spaces take more than
  // one byte. IsBlankName therefore drops a whole entry at a time, and an empty name also counts
  // as blank.
  static constexpr std::string_view kSpaces[] = {
      " ", "\t", "\n", "\r", "\u00A0", "\u3000", "\u2009", "\u200B", "\uFEFF", "\u2002", "\u2003"};
  while (!name.empty()) {
    const auto space = std::find_if(std::begin(kSpaces), std::end(kSpaces),
                                    [&](std::string_view s) { return name.starts_with(s); });
    if (space == std::end(kSpaces)) return false;
    name.remove_prefix(space->size());
  }
  return true;
}

}  // namespace

// Null when the panels are not set or too few, so each user of the form checks the result before
// touching it.
engine::GameObject* MainSettings::ProfileForm() const {
  return popUpPanels && popUpPanels->childCount() > kFormPanel ? popUpPanels->GetChild(kFormPanel)
                                                               : nullptr;
}

engine::GameObject* MainSettings::AgeRow() const {
  engine::GameObject* form = ProfileForm();
  return form ? form->FindChild("Age") : nullptr;
}

engine::GameObject* MainSettings::AvatarRow() const {
  if (avatarScrollViewContent) return avatarScrollViewContent.get();
  engine::GameObject* form = ProfileForm();
  return form ? form->FindChild(kAvatarRowPath) : nullptr;
}

// The button is the second child of the list, and new cards must be added behind it for this
// position to hold.
engine::GameObject* MainSettings::AddButton() const {
  return profileParent && profileParent->childCount() > 1 ? profileParent->GetChild(1) : nullptr;
}

// Builds one card per stored child, in the order of the players list. It goes on only while
// exactly one child of the list is active. Every card is activated when added, so a second call
// finds more than one and adds no duplicates.
void MainSettings::SetupPlayerProfileUI() {
  if (!profileParent) return;
  int active = 0;
  for (const auto& child : profileParent->children()) active += child->activeSelf() ? 1 : 0;
  if (active != 1) return;
  engine::Log::Info("Setup Profile");
  GameUser* user = GameUserManager::User();
  if (!user || !user->players) return;
  // Copied before the loop, so that the SetProfileID call inside it cannot change what the later
  // cards are compared with.
  const std::string selectedId = GameUserManager::GetProfileID();
  for (const PlayerProfile& player : *user->players) {
    MainProfile* card = AddProfileCard();
    if (!card) return;
    card->prepareProfile(player.playerName, player.playerAge, player.playerIcon);
    if (player.profileID == selectedId) {
      card->selectedProfile(false);
      // The record is matched by its text id, but SetProfileID takes a position, which the card
      // supplies.
      GameUserManager::SetProfileID(card->PlayerIndex());
    } else {
      card->unselectProfile();
    }
  }
}

// Puts a new card at the end of the list by giving it a place worked out from the add button, then
// moves the button below it. Null means there is no add button, no template instance, or no
// MainProfile on the card.
MainProfile* MainSettings::AddProfileCard() {
  engine::GameObject* add = AddButton();
  if (!add) return nullptr;
  const engine::Vec2 at = add->transform().anchoredPosition();
  // Must be counted before Instantiate, which adds the new card to the same parent.
  const bool first = profileParent->childCount() == MainProfile::kFirstCardPosition;
  engine::GameObject* card = engine::Templates::Instantiate(kCardTemplate, profileParent.get());
  if (!card) return nullptr;
  card->SetActive(true);
  // The first card takes the button's own place. A card at y leaves the button at y -
  // kAddButtonGap, so the next card lands at y - kAddButtonGap + kAddButtonGap - kCardStep, which
  // is y - kCardStep. Cards therefore stay one step apart whatever the gap is.
  const float cardY = first ? at.y : at.y + (MainProfile::kAddButtonGap - MainProfile::kCardStep);
  card->transform().SetAnchoredPosition({at.x, cardY});
  const engine::Vec2 size = profileParent->transform().sizeDelta();
  // The list's height follows the lowest card: a smaller cardY gives a larger kListBase - cardY,
  // which keeps the new card within the scrolled area.
  profileParent->transform().SetSizeDelta({size.x, MainProfile::kListBase - cardY});
  add->transform().SetAnchoredPosition({at.x, cardY - MainProfile::kAddButtonGap});
  return card->GetComponent<MainProfile>();
}

// Remembers the first age and the first avatar as the choices a new child starts with. prevButton
// starts on the same pair, so the first tap on another choice has something to dim. Without this
// call AddNewProfile has no defaults to apply.
void MainSettings::SetupProfileForm() {
  initButton = {ChoiceAt(AgeRow(), 0), ChoiceAt(AvatarRow(), 0)};
  prevButton = initButton;
}

// Shared by adding and editing. It clears the note left from the last use and sets currentPop, so
// that the back button closes the form instead of leaving the page.
void MainSettings::ShowProfileForm() {
  ShowFormNote(nullptr);
  if (popUpPanels) popUpPanels->SetActive(true);
  if (engine::GameObject* form = ProfileForm()) form->SetActive(true);
  currentPop = kProfileForm;
}

// Resets every field before the form appears, since the form object is reused and still holds the
// last entry. opsCode makes ConfirmUpdateProfile take the adding branch.
void MainSettings::AddNewProfile() {
  changeAge(initButton[0].get());
  changeAvatar(initButton[1].get());
  if (profileInputField) profileInputField->SetText("");
  canvasMove(false);
  ShowProfileForm();
  opsCode = kAddProfile;
}

// Fills the form from the stored record and keeps the card in currentPlayer, which
// ConfirmUpdateProfile later saves to. A missing field reads as empty text and ends up as the
// first choice of its row.
void MainSettings::HandleProfileEditButtonClick(MainProfile* setButton) {
  GameUser* user = GameUserManager::User();
  if (!setButton || !user) return;
  currentPlayer = setButton;
  const int index = setButton->PlayerIndex();
  if (profileInputField) profileInputField->SetText(user->getPlayerName(index).value_or(""));
  canvasMove(false);
  std::optional<int> age = WholeNumber(user->getPlayerAge(index).value_or(""));
  // Turns an age into a position in the age row: kFirstAge itself gives 0 and two years more gives
  // 2. A lower age turns negative, and ChoiceAt then picks the first button.
  if (age) *age -= kFirstAge;
  const std::string icon = user->getPlayerAvatar(index).value_or("");
  // The avatar's position is read from the last two characters of its name: "Avatar_07" gives
  // "07", so 7. The length check comes first because size() - 2 would wrap round on a shorter name
  // and substr would throw.
  const std::optional<int> avatar =
      icon.size() >= 2 ? WholeNumber(std::string_view(icon).substr(icon.size() - 2)) : std::nullopt;
  currButton = {ChoiceAt(AgeRow(), age), ChoiceAt(AvatarRow(), avatar)};
  changeAge(currButton[0].get());
  changeAvatar(currButton[1].get());
  // Matters when a row yields no button: changeAge and changeAvatar then return early and keep the
  // old choice. Clearing it here makes a save use kFirstAge or kDefaultAvatar instead of another
  // child's choice.
  prevButton = currButton;
  const int avatarPosition = currButton[1] ? currButton[1]->gameObject().GetSiblingIndex() : 0;
  // Positions 0 to 4 are on the left page and the rest to the right, so avatar 7 scrolls right.
  // The move is one page from wherever the row stands.
  chooseAvatar(avatarPosition < 5);
  ShowProfileForm();
  opsCode = kEditProfile;
}

// The old choice is dimmed before the new one is lit. In the other order, tapping the age already
// chosen would leave it dim.
void MainSettings::changeAge(engine::Button* setButton) {
  if (!setButton) return;
  SetColor(prevButton[0].get(), kAgeOff);
  SetColor(setButton, engine::Color::White());
  prevButton[0] = setButton;
}

// Works like changeAge but also recolours the frame. prevButton[1] is the avatar that
// ConfirmUpdateProfile saves.
void MainSettings::changeAvatar(engine::Button* setButton) {
  if (!setButton) return;
  SetColor(FirstChild(prevButton[1].get()), kFrameOff);
  SetColor(prevButton[1].get(), kAvatarOff);
  SetColor(setButton, engine::Color::White());
  SetColor(FirstChild(setButton), kFrameOn);
  prevButton[1] = setButton;
}

void MainSettings::chooseAvatar(bool left) {
  engine::GameObject* row = AvatarRow();
  if (!row) return;
  engine::Transform& t = row->transform();
  const engine::Vec2 at = t.anchoredPosition();
  // Both ends are clamped. A row 4000 wide starts at 0; right gives max(-2000, 2000 - 4000), so
  // -2000, and another right stays there. Left then gives min(-2000 + 2000, 0), so 0.
  const float x = left ? std::min(at.x + kAvatarPageWidth, 0.0f)
                       : std::max(at.x - kAvatarPageWidth, kAvatarPageWidth - t.rect().width);
  t.SetAnchoredPosition({x, at.y});
}

// Sets a fixed position rather than adding to the current one, so repeated calls do not push the
// screen further.
void MainSettings::canvasMove(bool input) {
  engine::Log::Info(std::string("canvasMove ") + (input ? "True" : "False"));
  if (canvasTrans) canvasTrans->transform().SetLocalPosition({0, input ? kCanvasLift : 0.0f, 0});
}

// Reads the form into a name, an age and an avatar, then adds or edits according to opsCode. A
// blank name or a failed add leaves the form open with a note, so the entry is not lost.
void MainSettings::ConfirmUpdateProfile() {
  GameUser* user = GameUserManager::User();
  if (!user) return;
  const std::string name = profileInputField ? profileInputField->text() : std::string();
  if (IsBlankName(name)) {
    ShowFormNote("setting_profileform_noname");
    return;
  }
  // The reverse of the step in HandleProfileEditButtonClick: position 2 is saved as kFirstAge + 2.
  const int agePosition = prevButton[0] ? prevButton[0]->gameObject().GetSiblingIndex() : 0;
  const std::string age = std::to_string(agePosition + kFirstAge);
  std::string avatar = MainProfile::kDefaultAvatar;
  if (prevButton[1]) {
    // The sprite's name is what gets stored, and its last two characters are what editing reads
    // back. Avatar sprites must therefore keep names that end in their two-digit position.
    const auto* image = prevButton[1]->gameObject().GetComponent<engine::Image>();
    if (image && image->sprite()) avatar = image->sprite()->name();
  }
  if (opsCode == kAddProfile) {
    // A child not written is not kept, so saving again adds one child, never two.
    if (!AddProfile(name, age, avatar)) ShowFormNote("setting_profileform_notsaved");
    return;
  }
  // With no known operation, or an edit whose card is gone, the form closes and nothing is
  // changed.
  if (opsCode != kEditProfile || !currentPlayer) {
    CloseFormOn(nullptr);
    return;
  }
  user->profileEdition(currentPlayer->PlayerIndex(), name, age, avatar);
  GameUserManager::SetProfileID(currentPlayer->PlayerIndex());
  // An edit that was not written stays in the game and goes with the next save.
  const bool written = WriteProfiles();
  CloseFormOn(currentPlayer.get());
  // Shown only after CloseFormOn, because closing the form hides popUpPanels and would hide the
  // message with it.
  if (!written)
    DisplayErrorPanel(LanguageSetting::getTranslate("errorpanel_tryagain_mssg") + kWriteFailedCode);
}

// Turns a throwing save into false, so the callers can choose between undoing the change and
// keeping it.
bool MainSettings::WriteProfiles() {
  try {
    GameUserManager::UpdateUserData();
    return true;
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("The child profiles were not written: ") + failure.what());
    return false;
  }
}

// The caller must have checked that a user exists. The child is added in memory first and then
// written; on failure the user and the selection go back to what they were.
bool MainSettings::AddProfile(const std::string& name, const std::string& age,
                              const std::string& avatar) {
  GameUser* user = GameUserManager::User();
  // A full text copy, since profileCreation changes the user in place and a pointer would show the
  // changed data.
  const std::string before = ProfileJson::Write(ProfileJson::ToJson(*user));
  const std::int32_t selectedBefore = GameUserManager::selectedProfileIndex();
  user->profileCreation(name, age, avatar);
  // The new child is taken to be the last one, so with three children its position is 2.
  GameUserManager::SetProfileID(GameUserManager::GetPlayerCount() - 1);
  if (!WriteProfiles()) {
    GameUserManager::RestoreUser(before);
    // Comes after RestoreUser, so that the position refers to the old list again. A negative value
    // is not a position and is not set back.
    if (selectedBefore >= 0) GameUserManager::SetProfileID(selectedBefore);
    return false;
  }
  // The card is made only once the write has succeeded, so a failed add leaves no card behind.
  currentPlayer = AddProfileCard();
  CloseFormOn(currentPlayer.get());
  return true;
}

// Setting currentPop first makes BackButton take its form branch. A null card just closes the
// form.
void MainSettings::CloseFormOn(MainProfile* card) {
  if (card) {
    card->prepareProfile();
    card->selectedProfile(false);
  }
  currentPop = kProfileForm;
  BackButton();
}

// A null key empties the note. The font is applied on every call so that it matches the language
// in force at that moment.
void MainSettings::ShowFormNote(const char* key) {
  if (!profileFormNote) return;
  profileFormNote->SetText(key ? LanguageSetting::getTranslate(key) : std::string());
  LanguageFonts::Apply(profileFormNote.get(), LanguageCatalog::Current().WideFont);
}

// Counts code points, not bytes, so an accented letter stored as two bytes can still count as one.
// The note appears as soon as the limit is reached and goes away when the name gets shorter; the
// text itself is not cut here.
void MainSettings::NameChanged(const std::string& name) {
  const bool full = engine::utf8::CodePointCount(name) >= kNameLimit;
  ShowFormNote(full ? "setting_profileform_namelimit" : nullptr);
}

void MainSettings::CancelUpdateProfile() {
  currentPop = kProfileForm;
  BackButton();
}

// Only asks for confirmation. The card is remembered in currentPlayer until AccountDeletion runs.
void MainSettings::HandleProfileDeleteButtonClick(MainProfile* setButton) {
  currentPlayer = setButton;
  if (popUpPanels) popUpPanels->SetActive(true);
  if (popUpPanels && popUpPanels->childCount() > kRemovalPanel)
    popUpPanels->GetChild(kRemovalPanel)->SetActive(true);
}

void MainSettings::HandleProfileRemovalPanelCancelButtonClick() {
  if (popUpPanels && popUpPanels->childCount() > kRemovalPanel)
    popUpPanels->GetChild(kRemovalPanel)->SetActive(false);
  if (popUpPanels) popUpPanels->SetActive(false);
}

void MainSettings::HandleProfileRemovalPanelDeleteButtonClick() {
  AccountDeletion();
}

// The question is closed first, because closing it hides popUpPanels and would otherwise hide an
// error shown later.
void MainSettings::AccountDeletion() {
  HandleProfileRemovalPanelCancelButtonClick();
  // kFirstCardPosition is the number of children before any card, so two more means at least two
  // cards. The last remaining child cannot be deleted.
  if (!profileParent || profileParent->childCount() < MainProfile::kFirstCardPosition + 2) {
    DisplayErrorPanel(LanguageSetting::getTranslate("errorpanel_createprofile_mssg"));
    return;
  }
  GameUser* user = GameUserManager::User();
  if (!user || !currentPlayer) return;
  const std::string copy = ProfileJson::Write(ProfileJson::ToJson(*user));
  // Starts as a failure, so a call that never reports back is treated as not deleted. The callback
  // writes to these locals and they are read right after the call, so it must run before
  // DeleteUserData returns.
  bool deleted = false;
  std::string code;
  try {
    GameUserManager::DeleteUserData(currentPlayer->PlayerIndex(),
                                    [&](bool success, const std::string& errorCode) {
                                      deleted = success;
                                      code = errorCode;
                                    });
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("Deleting a child profile failed: ") + failure.what());
    // Set again because the callback may already have reported success before the exception was
    // thrown.
    deleted = false;
    code = kWriteFailedCode;
  }
  if (deleted) {
    GameUserManager::SetProfileID(0);
    currentPlayer->deleteProfile();
    ShowSelectedCard();
    return;
  }
  // Puts back the children as they were before the attempt, in case the failed delete had already
  // changed them in memory.
  GameUserManager::RestoreUser(copy);
  DisplayErrorPanel(LanguageSetting::getTranslate("errorpanel_tryagain_mssg") + code);
}

// After a delete the first child is the selected one, and its card stands at the list's top.
void MainSettings::ShowSelectedCard() {
  if (!profileParent) return;
  if (auto* list = profileParent->GetComponentInParent<engine::ScrollRect>())
    list->SetVerticalNormalizedPosition(1.0f);
}

void MainSettings::DisplayErrorPanel(std::string errorMessage) {
  // This one fixed message is swapped for its translation; any other text is shown as it was
  // passed in.
  if (errorMessage == "Invalid input parameters")
    errorMessage = LanguageSetting::getTranslate("errorpanel_invalidinputparam_mssg");
  if (!popUpPanels || popUpPanels->childCount() <= kMessagePanel) return;
  engine::GameObject* panel = popUpPanels->GetChild(kMessagePanel);
  if (panel->childCount() > 0) {
    if (auto* text = panel->GetChild(0)->GetComponent<engine::Text>()) {
      text->SetText(std::move(errorMessage));
      LanguageFonts::Apply(text, LanguageCatalog::Current().WideFont);
    }
  }
  popUpPanels->SetActive(true);
  panel->SetActive(true);
}

void MainSettings::HandlePopUpPanelOkButtonClick() {
  if (!popUpPanels) return;
  popUpPanels->SetActive(false);
  // Starts at 1, so child 0 keeps its own state while every panel after it is closed for the next
  // opening.
  for (int i = 1; i < popUpPanels->childCount(); ++i) popUpPanels->GetChild(i)->SetActive(false);
}
