#include "settings_sample.h"

#include <string>

#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/style_sheet.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"
#include "membership/shared_ui/membership_haptics.h"
#include "membership/shared_ui/membership_settings_icon.h"

namespace settings_sample {
namespace {

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Label;

constexpr const char* kSheet = R"(
#screen { background-color: #fff6e8; padding: 24px; align-items: center; }
#bar { flex-direction: row; align-items: center; width: 100%; max-width: 720px; margin-bottom: 16px; }
#title { flex-grow: 1; font-size: 34px; color: #3b2a5a; }
.icon-button { width: 48px; height: 48px; border-radius: 24px; background-color: #ffffff;
               align-items: center; justify-content: center; margin-left: 8px; color: #3b2a5a; }
.icon-button:disabled { color: #b8b0c8; }
.jx-icon { width: 24px; height: 24px; }
#body { flex-grow: 1; width: 100%; max-width: 720px; }
.card { background-color: #ffffff; border-radius: 20px; padding: 16px 20px; margin-bottom: 14px;
        border-width: 2px; border-color: #eadff7; }
.card-title { font-size: 22px; color: #3b2a5a; margin-bottom: 8px; }
.row { flex-direction: row; align-items: center; padding: 8px 0; }
.row .jx-icon { color: #7a55c7; margin-right: 12px; }
.row .chevron { color: #b8b0c8; width: 20px; height: 20px; margin-right: 0; }
.row-text { flex-grow: 1; flex-shrink: 1; font-size: 18px; color: #3b2a5a; }
.switch { width: 72px; height: 34px; border-radius: 17px; background-color: #7a55c7; color: #ffffff;
          font-size: 15px; text-align: middle-center; }
.switch.off { background-color: #d9d2e6; color: #5c5470; }
TextField { margin-bottom: 10px; }
TextField #label { font-size: 14px; color: #6d6480; margin-bottom: 4px; }
#text-input { height: 40px; border-radius: 10px; border-width: 2px; border-color: #d9d2e6;
              padding: 8px 12px; font-size: 17px; color: #2b2240; }
TextField:focus #text-input { border-color: #7a55c7; }
.primary { height: 50px; border-radius: 25px; background-color: #ff8a3d; color: #ffffff;
           font-size: 19px; text-align: middle-center; margin-top: 6px; }
.link { font-size: 15px; color: #7a55c7; text-align: middle-center; margin-top: 10px; }
#chips { flex-direction: row; flex-wrap: wrap; }
.chip { padding: 6px 14px; border-radius: 16px; background-color: #efe8fb; color: #3b2a5a;
        font-size: 15px; margin: 0 8px 8px 0; }
.chip.chosen { background-color: #7a55c7; color: #ffffff; }
.note { font-size: 14px; color: #6d6480; white-space: normal; }
)";

Element* IconButton(Element& parent, const char* name, const char* symbol) {
  auto* button = parent.Add<Button>("", name);
  button->AddClass("icon-button");
  button->Add<MembershipSettingsIcon>(symbol);
  return button;
}

void OptionRow(Element& card, const char* symbol, const char* text, bool on) {
  Element* row = card.Add<Element>();
  row->AddClass("row");
  row->Add<MembershipSettingsIcon>(symbol);
  row->Add<Label>(MembershipText::T(text))->AddClass("row-text");
  auto* toggle = row->Add<Button>(MembershipText::T(on ? "On" : "Off"));
  toggle->AddClass("switch");
  toggle->EnableClass("off", !on);
}

void LinkRow(Element& card, const char* symbol, const char* text) {
  Element* row = card.Add<Button>();
  row->AddClass("row");
  row->Add<MembershipSettingsIcon>(symbol);
  row->Add<Label>(MembershipText::T(text))->AddClass("row-text");
  row->Add<MembershipSettingsIcon>("chevron")->AddClass("chevron");
}

Element* Card(Element& parent, const char* title) {
  Element* card = parent.Add<Element>();
  card->AddClass("card");
  Label* heading = card->Add<Label>(MembershipText::T(title));
  heading->AddClass("card-title");
  MembershipText::Apply(heading, true);
  return card;
}

}  // namespace

void Build(engine::uitk::Panel& panel) {
  engine::uitk::Theme theme;
  theme.Add(engine::uitk::StyleSheet::Parse(kSheet, "settings_sample.uss"));
  panel.SetTheme(std::move(theme));
  Element& root = panel.root();
  root.Clear();
  Element* screen = root.Add<Element>("screen");
  screen->inlineStyle().flexGrow = 1;
  MembershipText::Apply(screen, false);

  Element* bar = screen->Add<Element>("bar");
  Label* title = bar->Add<Label>(MembershipText::T("Settings"), "title");
  MembershipText::Apply(title, true);
  IconButton(*bar, "help", "help");
  IconButton(*bar, "grid", "grid")->SetEnabled(false);
  IconButton(*bar, "close", "close");

  auto* body = screen->Add<engine::uitk::ScrollView>("body");
  Element& content = body->content();

  Element* sound = Card(content, "Make it feel right");
  OptionRow(*sound, "sound", "Sound effects", true);
  OptionRow(*sound, "music", "Music", false);
  OptionRow(*sound, "language", "Language", true);
  Element* chips = sound->Add<Element>("chips");
  for (const char* language : {"English", "Français", "Deutsch", "Español", "日本語", "简体中文", "繁體中文"}) {
    auto* chip = chips->Add<Button>(language);
    chip->AddClass("chip");
    chip->EnableClass("chosen", MembershipText::Normalize(language) == MembershipText::Language());
  }

  Element* account = Card(content, "Your parent account");
  account->Add<Label>(MembershipText::T("Sign in to your existing parent account."))->AddClass("note");
  auto* email = account->Add<engine::uitk::TextField>(MembershipText::T("Email address"), "email");
  email->SetValue("parent@example.org");
  auto* password = account->Add<engine::uitk::TextField>(MembershipText::T("Password"), "password");
  password->SetPassword(true);
  password->SetValue("secret12");
  panel.Focus(email);
  auto* signIn = account->Add<Button>(MembershipText::T("Sign in  →"), "sign-in");
  signIn->AddClass("primary");
  MembershipText::Apply(signIn, true);
  account->Add<Label>("<u>" + MembershipText::T("Forgot password?") + "</u>", "forgot")->AddClass("link");

  Element* help = Card(content, "Help");
  help->Add<Label>(MembershipText::T("We’re happy to help you and your family."))->AddClass("note");
  LinkRow(*help, "mail", "Contact support");
  LinkRow(*help, "lock", "Privacy Policy");
  MembershipHaptics::Attach(screen);
}

}  // namespace settings_sample
