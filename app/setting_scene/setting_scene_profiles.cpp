// The settings scene's profile page: the card list, the card template, the form and the pop-ups.
#include <string>

#include "app/setting_scene/main_profile.h"
#include "app/setting_scene/setting_scene_parts.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/input_field.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/text.h"
#include "services/language/language_fonts.h"
#include "services/language/language_translation.h"
#include "services/language/name_label.h"
#include "services/ui/press_button.h"

namespace setting_scene {
namespace {

// The card list and the avatar row are laid out in units twice as fine as the screen's.
constexpr float kListScale = 0.5f;
constexpr int kAgeButtons = 7;
constexpr int kAvatarCount = 10;
constexpr float kAvatarPitch = 400.0f;
constexpr int kCardNameMinSize = 48;
constexpr int kFieldNameMinSize = 30;
// Past every edge of the screen by more than the lift of the form.
constexpr float kShadeOverhang = 1000.0f;
constexpr engine::Color kWarningInk = engine::Color::Hex(0xc0392b);
// The colours of choices not taken, as the form's highlighting leaves them.
constexpr engine::Color kAgeOff{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1};
constexpr engine::Color kAvatarOff{130 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1};
constexpr engine::Color kFrameOff{129 / 255.0f, 57 / 255.0f, 20 / 255.0f, 1};

template <typename Action>
void OnClick(engine::Button* button, MainSettings& control, Action action) {
  button->onClick().Connect([screen = engine::Ref<MainSettings>(&control), action] {
    if (screen) action(*screen);
  });
}

// Finds the screen's controller from a card made later from the template.
MainSettings* ScreenOf() {
  engine::GameObject* found = engine::GameObject::Find("SettingControl");
  return found ? found->GetComponent<MainSettings>() : nullptr;
}

engine::GameObject* BuildCard(engine::GameObject* parent) {
  engine::Image* body =
      ui::MakeImage("ProfileCard", parent, ui::At(0.5f, 1, {0, 0}, {1500, 440}), "Settings/card");
  engine::GameObject* card = &body->gameObject();
  auto* profile = card->AddComponent<MainProfile>();
  auto* select = card->AddComponent<engine::Button>();

  engine::GameObject* selected = ui::MakeRect("Selected", card, ui::Fill());
  ui::MakeImage("Frame", selected, ui::Fill(), "Settings/card_frame")->SetRaycastTarget(false);
  ui::MakeImage("Tick", selected, ui::At(0, 1, {70, -70}, {110, 110}), "Settings/entry_tick")
      ->SetRaycastTarget(false);
  auto* edit = ui::MakePressButton("EditButton", selected, ui::At(1, 0.5f, {-330, 0}, {190, 190}),
                                   "Settings/icon_edit");
  auto* remove = ui::MakePressButton(
      "DeleteButton", selected, ui::At(1, 0.5f, {-120, 0}, {190, 190}), "Settings/icon_delete");
  engine::GameObject* unselected = ui::MakeRect("Unselected", card, ui::Fill());
  ui::MakeImage("Shade", unselected, ui::Fill(), "Settings/card", engine::Color{1, 1, 1, 0.35f})
      ->SetRaycastTarget(false);

  engine::GameObject* filled = ui::MakeRect("Filled", card, ui::Fill());
  profile->profileAvatar =
      ui::MakeImage("Avatar", filled, ui::At(0, 0.5f, {250, 0}, {340, 340}), "Avatar/Avatar_00");
  profile->profileAvatar->SetRaycastTarget(false);
  // Clear of the edit button, which stands from 1075 on.
  profile->profileText[0] = ui::MakeText("Name", filled, ui::At(0, 0.5f, {750, 50}, {580, 120}), "",
                                         96, kInk, engine::TextAnchor::MiddleLeft);
  profile->profileText[1] = ui::MakeText("Age", filled, ui::At(0, 0.5f, {750, -90}, {580, 120}), "",
                                         84, kSoftInk, engine::TextAnchor::MiddleLeft);
  engine::GameObject* empty = ui::MakeRect("Empty", card, ui::Fill());
  ui::MakeText("Dots", empty, ui::Fill(), "...", 96, kSoftInk);
  profile->itemsControl = {selected, unselected, filled, empty};
  for (const engine::Ref<engine::Text>& text : profile->profileText) {
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(48);
    text->SetResizeTextMaxSize(text->fontSize());
  }
  NameLabel::On(profile->profileText[0].get(), kCardNameMinSize);

  engine::Ref<MainProfile> ref(profile);
  select->onClick().Connect([ref] {
    if (ref) ref->selectedProfile(true);
  });
  edit->onClick().Connect([ref] {
    if (!ref) return;
    if (MainSettings* screen = ScreenOf()) screen->HandleProfileEditButtonClick(ref.get());
  });
  remove->onClick().Connect([ref] {
    if (!ref) return;
    if (MainSettings* screen = ScreenOf()) screen->HandleProfileDeleteButtonClick(ref.get());
  });
  card->SetActive(false);
  return card;
}

engine::GameObject* MakeScrollView(std::string name, engine::GameObject* parent,
                                   const ui::Placement& at, bool vertical) {
  engine::GameObject* view =
      &ui::MakeImage(std::move(name), parent, at, "", engine::Color::Clear())->gameObject();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(!vertical);
  scroll->SetVertical(vertical);
  engine::GameObject* viewport = ui::MakeRect("Viewport", view, ui::Fill());
  viewport->AddComponent<engine::RectMask2D>();
  scroll->SetViewport(viewport);
  return view;
}

void BuildAddButton(engine::GameObject* list, MainSettings& control,
                    LanguageTranslation& translation) {
  engine::Button* add = ui::MakePressButton(
      "AddButton", list, ui::At(0.5f, 1, {0, MainProfile::kFirstCardY}, {1500, 300}),
      "Settings/add_card");
  ui::MakeImage("Plus", &add->gameObject(), ui::At(0, 0.5f, {250, 0}, {180, 180}), "Settings/plus")
      ->SetRaycastTarget(false);
  MakeLabel("setting_addprofile", &add->gameObject(), ui::At(0, 0.5f, {820, 0}, {900, 120}), 80,
            translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  OnClick(add, control, [](MainSettings& s) { s.AddNewProfile(); });
}

engine::Button* MakeFormButton(std::string name, engine::GameObject* parent, engine::Vec2 at,
                               std::string_view picture, std::string key,
                               LanguageTranslation& translation) {
  engine::Button* button =
      ui::MakePressButton(std::move(name), parent, ui::At(0.5f, 0, at, {340, 120}), picture);
  MakeLabel(std::move(key), &button->gameObject(), ui::At(0.5f, 0.5f, {0, 4}, {300, 80}), 46,
            translation, engine::Color::White());
  return button;
}

void BuildNameField(engine::GameObject* form, MainSettings& control,
                    LanguageTranslation& translation) {
  MakeLabel("setting_profileform_name", form, ui::At(0, 1, {230, -190}, {300, 70}), 44, translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::Image* box =
      ui::MakeImage("NameField", form, ui::At(0, 1, {860, -190}, {900, 110}), "Settings/field");
  auto* field = box->gameObject().AddComponent<engine::InputField>();
  engine::Text* typed =
      ui::MakeText("Text", &box->gameObject(), ui::At(0.5f, 0.5f, {0, 0}, {840, 90}), "", 52, kInk,
                   engine::TextAnchor::MiddleLeft);
  engine::Text* hint = MakeLabel("setting_profileform_namehint", &box->gameObject(),
                                 ui::At(0.5f, 0.5f, {0, 0}, {840, 90}), 44, translation, kSoftInk);
  hint->SetAlignment(engine::TextAnchor::MiddleLeft);
  // The field sets its own text, so the name is shrunk to fit but never cut.
  LanguageFonts::UseForName(typed);
  typed->SetResizeTextForBestFit(true);
  typed->SetResizeTextMinSize(kFieldNameMinSize);
  typed->SetResizeTextMaxSize(typed->fontSize());
  typed->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  field->SetCharacterLimit(MainSettings::kNameLimit);
  field->SetTextComponent(typed);
  field->SetPlaceholder(&hint->gameObject());
  // No on-screen keyboard covers a desktop window, so typing never lifts the screen.
  control.profileInputField = field;
  field->onValueChanged().Connect(
      [screen = engine::Ref<MainSettings>(&control)](const std::string& name) {
        if (screen) screen->NameChanged(name);
      });
  control.profileFormNote = ui::MakeText("FormNote", form, ui::At(0, 1, {860, -264}, {900, 36}), "",
                                         30, kWarningInk, engine::TextAnchor::MiddleLeft);
  control.profileFormNote->SetResizeTextForBestFit(true);
  control.profileFormNote->SetResizeTextMinSize(18);
  control.profileFormNote->SetResizeTextMaxSize(30);
}

void BuildAgeRow(engine::GameObject* form, MainSettings& control,
                 LanguageTranslation& translation) {
  MakeLabel("setting_profileform_age", form, ui::At(0, 1, {230, -340}, {300, 70}), 44, translation)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::GameObject* ages = ui::MakeRect("Age", form, ui::At(0, 1, {860, -340}, {900, 120}));
  for (int position = 0; position < kAgeButtons; ++position) {
    engine::Button* age = ui::MakePressButton(
        "Age" + std::to_string(position + MainSettings::kFirstAge), ages,
        ui::At(0, 0.5f, {60 + 130.0f * position, 0}, {115, 115}), "Settings/age_button");
    age->gameObject().GetComponent<engine::Image>()->SetColor(kAgeOff);
    ui::MakeText("Number", &age->gameObject(), ui::Fill(),
                 std::to_string(position + MainSettings::kFirstAge), 54, engine::Color::White());
    engine::Ref<engine::Button> ref(age);
    OnClick(age, control, [ref](MainSettings& s) { s.changeAge(ref.get()); });
  }
}

void BuildAvatarRow(engine::GameObject* form, MainSettings& control) {
  // The row works in units twice as fine as the screen's: one page of five avatars is 2000.
  engine::GameObject* avatar =
      ui::MakeRect("Avatar", form, ui::At(0.5f, 1, {0, -560}, {kAvatarPitch * 5, 480}));
  avatar->transform().SetLocalScale({kListScale, kListScale, 1});
  engine::GameObject* view = MakeScrollView("ScrollView", avatar, ui::Fill(), false);
  engine::GameObject* viewport = view->GetChild(0);
  engine::GameObject* content =
      ui::MakeRect("Content", viewport,
                   {{0, 0.5f}, {0, 0.5f}, {0, 0}, {kAvatarPitch * kAvatarCount, 440}, {0, 0.5f}});
  auto* scroll = view->GetComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  // The arrows page the row; a finger does not drag it.
  scroll->SetHorizontal(false);
  for (int k = 0; k < kAvatarCount; ++k) {
    const std::string name = "Avatar_0" + std::to_string(k);
    engine::Button* button = ui::MakePressButton(
        name, content, ui::At(0, 0.5f, {kAvatarPitch * k + kAvatarPitch / 2, 0}, {340, 340}),
        "Avatar/" + name);
    button->gameObject().GetComponent<engine::Image>()->SetColor(kAvatarOff);
    ui::MakeImage("Frame", &button->gameObject(), ui::At(0.5f, 0.5f, {0, 0}, {370, 370}),
                  "Settings/avatar_frame", kFrameOff)
        ->SetRaycastTarget(false);
    engine::Ref<engine::Button> ref(button);
    OnClick(button, control, [ref](MainSettings& s) { s.changeAvatar(ref.get()); });
  }
  OnClick(ui::MakePressButton("LeftArrow", form, ui::At(0.5f, 1, {-600, -560}, {110, 110}),
                              "Settings/arrow_left"),
          control, [](MainSettings& s) { s.chooseAvatar(true); });
  OnClick(ui::MakePressButton("RightArrow", form, ui::At(0.5f, 1, {600, -560}, {110, 110}),
                              "Settings/arrow_right"),
          control, [](MainSettings& s) { s.chooseAvatar(false); });
  control.avatarScrollViewContent = content;
}

void BuildForm(engine::GameObject* popUps, MainSettings& control,
               LanguageTranslation& translation) {
  engine::GameObject* form =
      &ui::MakeImage("ProfileForm", popUps, ui::At(0.5f, 0.5f, {0, 0}, {1500, 940}),
                     "Settings/form_panel")
           ->gameObject();
  MakeLabel("setting_profileform_title", form, ui::At(0.5f, 1, {0, -80}, {1200, 90}), 60,
            translation);
  BuildNameField(form, control, translation);
  BuildAgeRow(form, control, translation);
  BuildAvatarRow(form, control);
  OnClick(MakeFormButton("CancelButton", form, {-220, 100}, "Settings/button_grey",
                         "setting_profileform_cancel", translation),
          control, [](MainSettings& s) { s.CancelUpdateProfile(); });
  OnClick(MakeFormButton("ConfirmButton", form, {220, 100}, "Reward/button_green",
                         "setting_profileform_save", translation),
          control, [](MainSettings& s) { s.ConfirmUpdateProfile(); });
  form->SetActive(false);
}

engine::GameObject* MakeMessagePanel(std::string name, engine::GameObject* popUps) {
  engine::GameObject* panel =
      &ui::MakeImage(std::move(name), popUps, ui::At(0.5f, 0.5f, {0, 0}, {1100, 560}),
                     "Settings/message_panel")
           ->gameObject();
  panel->SetActive(false);
  return panel;
}

void BuildMessagePanel(engine::GameObject* popUps, MainSettings& control,
                       LanguageTranslation& translation) {
  engine::GameObject* panel = MakeMessagePanel("MessagePanel", popUps);
  engine::Text* message =
      ui::MakeText("Message", panel, ui::At(0.5f, 0.5f, {0, 70}, {940, 300}), "", 44, kInk);
  message->SetResizeTextForBestFit(true);
  message->SetResizeTextMinSize(24);
  message->SetResizeTextMaxSize(44);
  OnClick(
      MakeFormButton("OkButton", panel, {0, 100}, "Reward/button_green", "setting_ok", translation),
      control, [](MainSettings& s) { s.HandlePopUpPanelOkButtonClick(); });
}

void BuildRemovalPanel(engine::GameObject* popUps, MainSettings& control,
                       LanguageTranslation& translation) {
  engine::GameObject* panel = MakeMessagePanel("RemovalPanel", popUps);
  MakeLabel("setting_removeprofile_mssg", panel, ui::At(0.5f, 0.5f, {0, 70}, {940, 300}), 48,
            translation);
  OnClick(MakeFormButton("CancelButton", panel, {-200, 100}, "Settings/button_grey",
                         "setting_profileform_cancel", translation),
          control, [](MainSettings& s) { s.HandleProfileRemovalPanelCancelButtonClick(); });
  OnClick(MakeFormButton("DeleteButton", panel, {200, 100}, "Settings/button_red",
                         "setting_removeprofile_delete", translation),
          control, [](MainSettings& s) { s.HandleProfileRemovalPanelDeleteButtonClick(); });
}

}  // namespace

void BuildProfilePage(engine::GameObject* panels, MainSettings& control,
                      LanguageTranslation& translation) {
  engine::GameObject* page = MakePage("ProfilePage", panels);
  engine::GameObject* view =
      MakeScrollView("ScrollView", page, {{0, 0}, {1, 1}, {0, 0}, {0, -20}, {0.5f, 0.5f}}, true);
  engine::GameObject* list =
      ui::MakeRect("Content", view->GetChild(0),
                   {{0.5f, 1}, {0.5f, 1}, {0, 0}, {1600, MainProfile::kListBase}, {0.5f, 1}});
  list->transform().SetLocalScale({kListScale, kListScale, 1});
  view->GetComponent<engine::ScrollRect>()->SetContent(list);
  BuildCard(list)->SetName("CardTemplate");
  BuildAddButton(list, control, translation);
  control.profileParent = list;
}

void BuildPopUps(engine::GameObject* screen, MainSettings& control,
                 LanguageTranslation& translation) {
  engine::GameObject* popUps = ui::MakeRect("PopUps", screen, ui::Fill());
  // Covers the whole window at any shape, lifted or not, so nothing under a pop-up takes a tap.
  ui::MakeImage("Shade", popUps,
                {{0, 0}, {1, 1}, {0, 0}, {2 * kShadeOverhang, 2 * kShadeOverhang}, {0.5f, 0.5f}},
                "", engine::Color{0.04f, 0.1f, 0.2f, 0.55f});
  BuildForm(popUps, control, translation);
  BuildMessagePanel(popUps, control, translation);
  BuildRemovalPanel(popUps, control, translation);
  popUps->SetActive(false);
  control.popUpPanels = popUps;
}

void RegisterTemplates() {
  engine::Templates::Register(kCardTemplate, BuildCard);
  RegisterLanguageRowTemplate();
}

}  // namespace setting_scene
