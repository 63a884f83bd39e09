/*
 * Builds the audio card from two parallel sources: the bindings describe the app's extra rows, and
 * the snapshot holds their values at the same index. Switch rows report through the kit by that
 * index, while choice and language rows open a chooser first. The rows are not updated in place; a
 * new snapshot shows when the page is rendered again.
 */
#include "parent_area/parent_audio_card.h"

#include <string>

#include "engine/uitk/button.h"
#include "membership/accounts/membership_text.h"
#include "parent_area/parent_script_font.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Label;

Element* ParentAudioCard::Build(const ParentPageContext& page, Element& column) {
  const ParentViewKit& kit = page.kit;
  Element* card = kit.Card(column, "Make it feel right", "settings");
  Element* audio = card->Add<Element>();
  audio->AddClass("jx-audio");
  kit.AudioRow(*audio, "Sound effects", "sound", page.snapshot.SoundEnabled)
      ->parent()
      ->AddClass("jx-first-audio");
  if (page.snapshot.ShowMusic) kit.AudioRow(*audio, "Music", "music", page.snapshot.MusicEnabled);
  const auto& switches = page.bindings.Switches;
  // Stops at the shorter list, so a row without a snapshot value is not drawn. Skipped rows keep
  // their index: if entry 0 is null, entry 1 still sends "switch:1".
  for (std::size_t i = 0; i < switches.size() && i < page.snapshot.Switches.size(); ++i) {
    const auto& row = switches[i];
    if (!row || row->Label.empty()) continue;
    kit.AudioRow(*audio, row->Label, row->Icon.empty() ? "settings" : row->Icon,
                 page.snapshot.Switches[i], "switch:" + std::to_string(i),
                 /*labelIsVerbatim=*/true);
  }
  for (std::size_t i = 0; i < page.bindings.Choices.size() && i < page.snapshot.Choices.size(); ++i)
    AddChoiceRow(page, *card, static_cast<int>(i));
  if (!page.bindings.Languages.empty()) AddLanguageRow(page, *card);
  return card;
}

// A choice with no label or no options gets no row. A pick of -1, or one past the last option,
// leaves the value blank instead of reading outside Options.
void ParentAudioCard::AddChoiceRow(const ParentPageContext& page, Element& card, int index) {
  std::shared_ptr<MembershipParentChoice> choice = page.bindings.Choices[index];
  if (!choice || choice->Label.empty() || choice->Options.empty()) return;
  const ParentViewKit& kit = page.kit;
  std::string id = std::to_string(index);
  Element* row = card.Add<Element>("parent-choice-row-" + id);
  ParentViewKit::AddClasses(*row, {"jx-setting-row", "jx-language-row"});
  kit.Icon(*row, choice->Icon.empty() ? "settings" : choice->Icon);
  ParentScriptFont::UseScriptFont(*kit.Verbatim(*row, choice->Label, {"jx-setting-label"}));
  int selected = page.snapshot.Choices[index];
  bool inRange = selected >= 0 && selected < static_cast<int>(choice->Options.size());
  Button* pick = kit.ButtonOf(*row, "", {"jx-language"}, nullptr);
  pick->SetName("parent-choice-" + id);
  ParentViewKit::SetTooltip(*pick, choice->Label);
  Label* value =
      kit.Verbatim(*pick, inRange ? choice->Options[selected] : "", {"jx-language-value"});
  ParentScriptFont::FitValue(*value);
  ParentScriptFont::UseScriptFont(*value);
  kit.Icon(*pick, "down");
  // These pointers and copies outlive the page context, which is gone by the time of a click.
  // Picking option 2 in row 1 sends "choice:1" with "2".
  const ParentViewKit* sender = &kit;
  ParentChoosers* choosers = &page.choosers;
  auto chosen = [sender, id](int option) { sender->Send("choice:" + id, std::to_string(option)); };
  // The button was made without an action, so the busy check is done here. Options with
  // descriptions open in a sheet; plain ones drop down from the button.
  pick->Clicked.Connect([sender, choosers, choice, pick, selected, chosen] {
    if (sender->busy()) return;
    if (!choice->Descriptions.empty())
      choosers->ShowChoiceSheet(*choice, selected, chosen);
    else
      choosers->ShowOptionMenu(*pick, choice->Options, chosen, nullptr, choice.get());
  });
}

// Shows the snapshot's language verbatim, since it is a value and not a phrase to translate. The
// click handler keeps its own copy to pass to the sheet.
void ParentAudioCard::AddLanguageRow(const ParentPageContext& page, Element& card) {
  const ParentViewKit& kit = page.kit;
  Element* row = card.Add<Element>("parent-language-row");
  ParentViewKit::AddClasses(*row, {"jx-setting-row", "jx-language-row"});
  kit.Icon(*row, "language");
  kit.Text(*row, "Language", {"jx-setting-label"});
  Button* pick = kit.ButtonOf(*row, "", {"jx-language"}, nullptr);
  pick->SetName("parent-language");
  ParentViewKit::SetTooltip(*pick, MembershipText::T("Language"));
  ParentScriptFont::UseScriptFont(
      *kit.Verbatim(*pick, page.snapshot.Language, {"jx-language-value"}));
  kit.Icon(*pick, "down")->SetName("parent-language-arrow");
  const ParentViewKit* sender = &kit;
  ParentChoosers* choosers = &page.choosers;
  std::string current = page.snapshot.Language;
  pick->Clicked.Connect([sender, choosers, current] {
    if (!sender->busy()) choosers->ShowLanguageSheet(current);
  });
}
