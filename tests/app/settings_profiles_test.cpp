#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/setting_scene/main_profile.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/text_input_queue.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "membership/cloudsave/zov_cloud_save.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "settings_run.h"
#include "support/file_reading.h"

namespace {

using settings_testing::SettingsRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SettingsProfilesTest : public ::testing::Test {
 protected:
  // The first child comes with the first start; `extra` more are added before the screen opens.
  void Open(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    run.lobby.Boot();
    for (const auto& [age, avatar] : extra)
      GameUserManager::User()->profileCreation("Kid" + age, age, avatar);
    GameUserManager::UpdateUserData();
    run.OpenSettings();
    screen().OpenProfileTab();
  }

  MainSettings& screen() { return run.screen(); }
  engine::GameObject& list() { return *screen().profileParent; }
  MainProfile* Card(int index) {
    return list().GetChild(MainProfile::kFirstCardPosition + index)->GetComponent<MainProfile>();
  }
  int CardCount() { return list().childCount() - MainProfile::kFirstCardPosition; }
  float Y(engine::GameObject* object) { return object->transform().anchoredPosition().y; }
  engine::Button* AgeButton(int position) {
    return screen()
        .popUpPanels->GetChild(1)
        ->FindChild("Age")
        ->GetChild(position)
        ->GetComponent<engine::Button>();
  }
  engine::Button* AvatarButton(int position) {
    return screen().avatarScrollViewContent->GetChild(position)->GetComponent<engine::Button>();
  }
  std::filesystem::path ProfileFile() {
    return run.lobby.test.dataFolder() / "Player" / "PlayerProfile.json";
  }
  std::vector<PlayerProfile>& Players() { return *GameUserManager::User()->players; }
  // Without the marks where a CJK line may break.
  std::string Message() {
    std::string text =
        screen().popUpPanels->GetChild(2)->GetChild(0)->GetComponent<engine::Text>()->text();
    const std::string mark(LanguageFonts::Break);
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.erase(at, mark.size());
    return text;
  }

  SettingsRun run;
};

TEST_F(SettingsProfilesTest, ThreeChildrenMakeThreeCardsWithOnlyTheStoredOneSelected) {
  Open({{"6", "Avatar_03"}, {"8", "Avatar_07"}});
  ASSERT_EQ(CardCount(), 3);
  const float y0 = MainProfile::kFirstCardY;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Y(&Card(i)->gameObject()), y0 - 500 * i) << i;
    EXPECT_EQ(Card(i)->itemsControl[0]->activeSelf(), i == 0) << i;
    EXPECT_EQ(Card(i)->itemsControl[1]->activeSelf(), i != 0) << i;
  }
  EXPECT_EQ(Y(list().GetChild(1)), y0 - 1600);
  EXPECT_EQ(list().transform().sizeDelta().y, 1100 - (y0 - 1000));
  EXPECT_EQ(Card(2)->profileText[0]->text(), "Kid8");
  EXPECT_EQ(Card(2)->profileAvatar->sprite()->name(), "Avatar_07");
}

TEST_F(SettingsProfilesTest, AddingStoresTheHighlightedAgeAndAvatarAndSelectsTheNewChild) {
  Open();
  screen().AddNewProfile();
  EXPECT_EQ(screen().currentPop, MainSettings::kProfileForm);
  screen().changeAge(AgeButton(3));
  screen().changeAvatar(AvatarButton(7));
  screen().profileInputField->SetText("Léa");
  screen().ConfirmUpdateProfile();

  ASSERT_EQ(Players().size(), 2u);
  EXPECT_EQ(Players()[1].playerName, "Léa");
  EXPECT_EQ(Players()[1].playerAge, "7");
  EXPECT_EQ(Players()[1].playerIcon, "Avatar_07");
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 1);
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
  EXPECT_TRUE(Card(1)->itemsControl[0]->activeSelf());
  EXPECT_FALSE(Card(0)->itemsControl[0]->activeSelf());
  EXPECT_NE(ReadFile(ProfileFile()).find("\"Léa\""), std::string::npos);
}

TEST_F(SettingsProfilesTest, AJapaneseNameTypedThroughTheFieldIsStoredWhole) {
  Open();
  screen().AddNewProfile();
  engine::InputField& field = *screen().profileInputField;
  field.ActivateInputField();
  // Composed text arrives whole; backspace takes one code point, not one byte.
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Text, "はるとx"});
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Backspace, {}});
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Submit, {}});
  run.lobby.test.Step();
  EXPECT_EQ(field.text(), "はると");
  EXPECT_FALSE(field.isFocused());
  screen().ConfirmUpdateProfile();
  EXPECT_EQ(Players().back().playerName, "はると");
}

TEST_F(SettingsProfilesTest, EditingScrollsTheAvatarRowToTheAvatarsPageWithinItsEnds) {
  Open({{"5", "Avatar_02"}, {"9", "Avatar_06"}});
  engine::Transform& row = screen().avatarScrollViewContent->transform();
  screen().HandleProfileEditButtonClick(Card(1));
  EXPECT_EQ(row.anchoredPosition().x, 0.0f);
  EXPECT_EQ(screen().prevButton[1].get(), AvatarButton(2));
  EXPECT_EQ(screen().prevButton[0].get(), AgeButton(1));
  EXPECT_EQ(screen().profileInputField->text(), "Kid5");
  screen().CancelUpdateProfile();

  screen().HandleProfileEditButtonClick(Card(2));
  EXPECT_EQ(row.anchoredPosition().x, 2000 - row.rect().width);
  screen().chooseAvatar(false);
  EXPECT_EQ(row.anchoredPosition().x, 2000 - row.rect().width);
  EXPECT_EQ(screen().opsCode, MainSettings::kEditProfile);

  screen().changeAge(AgeButton(0));
  screen().ConfirmUpdateProfile();
  EXPECT_EQ(Players()[2].playerAge, "4");
  EXPECT_EQ(Players()[2].playerIcon, "Avatar_06");
}

TEST_F(SettingsProfilesTest, ARecordWithChoicesTheFormDoesNotOfferOpensWithTheFirstOnes) {
  Open({{"YourAge", "Custom"}, {"15", "Avatar_42"}, {"2", ""}});
  for (int card = 1; card <= 3; ++card) {
    screen().HandleProfileEditButtonClick(Card(card));
    EXPECT_EQ(screen().prevButton[0].get(), AgeButton(0)) << card;
    EXPECT_EQ(screen().prevButton[1].get(), AvatarButton(0)) << card;
    screen().CancelUpdateProfile();
  }
}

TEST_F(SettingsProfilesTest, CancellingTheFormLeavesRecordAndFileAlone) {
  Open();
  const std::string before = ReadFile(ProfileFile());
  screen().AddNewProfile();
  screen().profileInputField->SetText("Nobody");
  screen().CancelUpdateProfile();
  EXPECT_EQ(Players().size(), 1u);
  EXPECT_EQ(ReadFile(ProfileFile()), before);
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
}

TEST_F(SettingsProfilesTest, DeletingOneOfTwoLaysTheListOutAgainAndSelectsTheFirst) {
  Open({{"6", "Avatar_03"}});
  Card(1)->selectedProfile(true);
  screen().HandleProfileDeleteButtonClick(Card(1));
  screen().HandleProfileRemovalPanelDeleteButtonClick();
  run.lobby.test.Step();

  ASSERT_EQ(CardCount(), 1);
  ASSERT_EQ(Players().size(), 1u);
  EXPECT_EQ(Players()[0].playerName, "YourName");
  EXPECT_EQ(Y(&Card(0)->gameObject()), -450.0f);
  EXPECT_EQ(Y(list().GetChild(1)), -1050.0f);
  EXPECT_EQ(list().transform().sizeDelta().y, 1100 + 450.0f);
  EXPECT_TRUE(Card(0)->itemsControl[0]->activeSelf());
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 0);
  EXPECT_FALSE(screen().popUpPanels->activeSelf());
}

TEST_F(SettingsProfilesTest, TheLastChildCannotBeDeleted) {
  Open();
  const std::string before = ReadFile(ProfileFile());
  screen().HandleProfileDeleteButtonClick(Card(0));
  screen().HandleProfileRemovalPanelDeleteButtonClick();
  EXPECT_EQ(Players().size(), 1u);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(ReadFile(ProfileFile()), before);
  EXPECT_EQ(Message(), LanguageSetting::getTranslate("errorpanel_createprofile_mssg"));
  EXPECT_TRUE(screen().popUpPanels->GetChild(2)->activeSelf());
  screen().HandlePopUpPanelOkButtonClick();
  EXPECT_FALSE(screen().popUpPanels->activeSelf());
}

// A folder where a file's backup goes makes its replace fail.
void BlockReplacing(const std::filesystem::path& file) {
  std::filesystem::remove(file.string() + ".bak");
  WriteFile(file.string() + ".bak/blocker", "x");
}

// Neither the profile file nor the cloud-save store can take the delete.
TEST_F(SettingsProfilesTest, ADeleteWhoseWriteFailsPutsTheWholeUserBack) {
  Open({{"6", "Avatar_03"}});
  Card(1)->selectedProfile(true);
  const std::string before = ReadFile(ProfileFile());
  BlockReplacing(ProfileFile());
  BlockReplacing(run.lobby.test.dataFolder() / "OrvaneCloud" / "horlune" / "active.json");
  screen().HandleProfileDeleteButtonClick(Card(1));
  screen().HandleProfileRemovalPanelDeleteButtonClick();
  run.lobby.test.Step();

  ASSERT_EQ(Players().size(), 2u);
  EXPECT_EQ(Players()[1].playerName, "Kid6");
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(ReadFile(ProfileFile()), before);
  EXPECT_EQ(Message(), LanguageSetting::getTranslate("errorpanel_tryagain_mssg") + "E2");
}

// The cloud-save store recorded the delete, so it stands though the profile file kept the old
// list; the next start rewrites the file from the store.
TEST_F(SettingsProfilesTest, ADeleteTheStoreRecordedStandsWhenOnlyTheProfileWriteFails) {
  Open({{"6", "Avatar_03"}});
  Card(1)->selectedProfile(true);
  const std::string before = ReadFile(ProfileFile());
  BlockReplacing(ProfileFile());
  screen().HandleProfileDeleteButtonClick(Card(1));
  screen().HandleProfileRemovalPanelDeleteButtonClick();
  run.lobby.test.Step();

  ASSERT_EQ(Players().size(), 1u);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(ReadFile(ProfileFile()), before);
  EXPECT_EQ(ZovCloudSave::Instance()->Local()->Document().Players().size(), 1u);
}

std::string FormNote(MainSettings& screen) {
  std::string text = screen.profileFormNote->text();
  const std::string mark(LanguageFonts::Break);
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
    text.erase(at, mark.size());
  return text;
}

TEST_F(SettingsProfilesTest, ANameOfNothingButSpacesIsRefusedOnTheForm) {
  Open();
  const std::string before = ReadFile(ProfileFile());
  for (const char* name : {"", " ", "\t \n", "\u3000\u3000", "\u00A0 "}) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    screen().AddNewProfile();
    screen().profileInputField->SetText(name);
    screen().ConfirmUpdateProfile();
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_EQ(CardCount(), 1);
    EXPECT_EQ(ReadFile(ProfileFile()), before);
    EXPECT_EQ(screen().currentPop, MainSettings::kProfileForm) << "the form stays open";
    EXPECT_EQ(FormNote(screen()), LanguageSetting::getTranslate("setting_profileform_noname"));
    screen().CancelUpdateProfile();
  }
  // An edit is held to the same rule.
  screen().HandleProfileEditButtonClick(Card(0));
  screen().profileInputField->SetText("  ");
  screen().ConfirmUpdateProfile();
  EXPECT_EQ(Players()[0].playerName, "YourName");
  EXPECT_EQ(screen().currentPop, MainSettings::kProfileForm);
  // A name with a space inside is a name.
  screen().profileInputField->SetText(" Mia Rose ");
  screen().ConfirmUpdateProfile();
  EXPECT_EQ(Players()[0].playerName, " Mia Rose ");
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
}

TEST_F(SettingsProfilesTest, TheFieldSaysWhenTheNameHasReachedItsLimit) {
  Open();
  screen().AddNewProfile();
  engine::InputField& field = *screen().profileInputField;
  field.ActivateInputField();
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Text, "WWWWWWWWWWWWWWW"});
  run.lobby.test.Step();
  EXPECT_EQ(FormNote(screen()), "");
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Text, "WW"});
  run.lobby.test.Step();
  EXPECT_EQ(field.text(), std::string(16, 'W'));
  EXPECT_EQ(FormNote(screen()), LanguageSetting::getTranslate("setting_profileform_namelimit"));
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Backspace, {}});
  run.lobby.test.Step();
  EXPECT_EQ(FormNote(screen()), "");
}

TEST_F(SettingsProfilesTest, AnAddThatWasNotWrittenLeavesNoCardAndSavingAgainAddsOneChild) {
  Open();
  const std::string before = ReadFile(ProfileFile());
  BlockReplacing(ProfileFile());
  BlockReplacing(run.lobby.test.dataFolder() / "OrvaneCloud" / "horlune" / "active.json");
  screen().AddNewProfile();
  screen().profileInputField->SetText("Léa");
  screen().ConfirmUpdateProfile();
  run.lobby.test.Step();

  EXPECT_EQ(Players().size(), 1u);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 0);
  EXPECT_EQ(ReadFile(ProfileFile()), before);
  EXPECT_EQ(screen().currentPop, MainSettings::kProfileForm) << "the form stays open";
  EXPECT_EQ(FormNote(screen()), LanguageSetting::getTranslate("setting_profileform_notsaved"));

  std::filesystem::remove_all(ProfileFile().string() + ".bak");
  std::filesystem::remove_all(run.lobby.test.dataFolder() / "OrvaneCloud" / "horlune" /
                              "active.json.bak");
  screen().ConfirmUpdateProfile();
  ASSERT_EQ(Players().size(), 2u);
  EXPECT_EQ(Players()[1].playerName, "Léa");
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
}

TEST_F(SettingsProfilesTest, AfterADeleteTheListShowsTheSelectedChild) {
  Open({{"5", "Avatar_01"}, {"6", "Avatar_02"}, {"7", "Avatar_03"}, {"8", "Avatar_04"}});
  auto* list = screen().profileParent->GetComponentInParent<engine::ScrollRect>();
  list->SetVerticalNormalizedPosition(0.0f);
  run.lobby.test.Step();
  Card(4)->selectedProfile(true);
  screen().HandleProfileDeleteButtonClick(Card(4));
  screen().HandleProfileRemovalPanelDeleteButtonClick();
  run.lobby.test.Step(2);

  ASSERT_EQ(GameUserManager::selectedProfileIndex(), 0);
  engine::Vec3 card[4];
  engine::Vec3 view[4];
  Card(0)->transform().GetWorldCorners(card);
  list->viewport()->transform().GetWorldCorners(view);
  EXPECT_GE(card[0].y, view[0].y - 0.5f);
  EXPECT_LE(card[1].y, view[1].y + 0.5f);
}

TEST_F(SettingsProfilesTest, InvalidInputIsShownInTheGamesOwnWords) {
  Open();
  screen().DisplayErrorPanel("Invalid input parameters");
  EXPECT_EQ(Message(), LanguageSetting::getTranslate("errorpanel_invalidinputparam_mssg"));
}

}  // namespace
