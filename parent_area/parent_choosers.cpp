/*
 * Builds the parent area's pop-up choosers on one backdrop layer at a time and hands the pick to
 * kit_.Send or to a Chosen callback. A chooser starts with Opening, which closes an earlier one,
 * then Backdrop, which sets layer_, and then adds its card or menu and its rows. layer_ also
 * identifies the open chooser: delayed work keeps the backdrop it was started for and compares it
 * with layer_ before it touches menu_ or packs_. Sheets pass a pick through ConfirmChoice, while
 * the option menu closes and calls back without a delay.
 */
#include "parent_area/parent_choosers.h"

#include <algorithm>
#include <cmath>

#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "membership/accounts/membership_text.h"
#include "membership/shared_ui/membership_haptics.h"
#include "parent_area/parent_choice_geometry.h"
#include "parent_area/parent_script_font.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::Label;
using engine::uitk::Length;
using engine::uitk::ScrollView;
using engine::uitk::UiEvent;
using Weight = ParentViewKit::Weight;

// Holds plain pointers to both elements and shares ownership of the bindings, so root and safe
// must stay alive while a chooser can open. With a null root Opening refuses; with a null safe
// PositionLanguageMenu leaves the menu where its styles put it.
void ParentChoosers::Attach(Element* root, Element* safe,
                            std::shared_ptr<MembershipParentSettingsBindings> bindings) {
  root_ = root;
  safe_ = safe;
  bindings_ = std::move(bindings);
}

// On false the caller must return without building anything. On true whatever was open has been
// closed, so layer_ and menu_ are null and packs_ is cleared for the new chooser.
bool ParentChoosers::Opening() {
  if (kit_.busy() || !root_) return false;
  CloseLanguageMenu();
  return true;
}

// May be called with nothing open, so callers need not ask IsOpen first.
void ParentChoosers::CloseLanguageMenu() {
  // Its timers (the pack refresh, a pick about to land) stop as it leaves the panel.
  if (layer_) layer_->RemoveFromParent();
  layer_ = nullptr;
  menu_ = nullptr;
  // The pack rows were given buttons inside the removed layer, so they are dropped along with it.
  packs_.Clear();
}

// Relies on Opening having checked root_. It must run before SheetCard or anything else that adds
// to layer_, since this is what makes the new chooser the open one.
Element* ParentChoosers::Backdrop(const char* styleClass, const char* name) {
  Element* backdrop = root_->Add<Element>(name);
  backdrop->AddClass(styleClass);
  // Only a press on the backdrop itself closes; presses on the card go on to their rows.
  backdrop->RegisterCallback(EventType::PointerDown, [this, backdrop](UiEvent& event) {
    // The second test ignores a press on a backdrop that is no longer the open layer, which would
    // otherwise close its successor.
    if (event.target != backdrop || layer_ != backdrop) return;
    event.StopPropagation();
    CloseLanguageMenu();
  });
  layer_ = backdrop;
  packs_.Clear();
  return backdrop;
}

// Adds the card to layer_ and records it as menu_. The title goes in through Verbatim because
// callers pass text that is ready to show: a translated word or the choice's own label.
Element* ParentChoosers::SheetCard(const std::string& title, Weight weight) {
  Element* card = layer_->Add<Element>();
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-choice-sheet"});
  menu_ = card;
  Element* head = card->Add<Element>();
  head->AddClass("jx-choice-head");
  Label* heading = kit_.Verbatim(*head, title, {"jx-form-title"}, weight);
  ParentScriptFont::UseScriptFont(*heading);
  Button* close = kit_.ButtonOf(*head, "", {"jx-choice-close", "jx-own-haptic"}, [this] {
    MembershipHaptics::Tap();
    CloseLanguageMenu();
  });
  kit_.Icon(*close, "close");
  ParentViewKit::SetTooltip(*close, MembershipText::T("Close"));
  return card;
}

ScrollView* ParentChoosers::List(Element& parent, const char* name) {
  auto* list = parent.Add<ScrollView>(name);
  list->AddClass("jx-choice-list");
  return list;
}

// Call it after the rows are built: with no pack row added yet it starts no timer. The repeat
// hangs on the backdrop, so each chooser has its own and it ends with that chooser.
void ParentChoosers::StartPackRefresh() {
  if (packs_.empty()) return;
  Element* backdrop = layer_;
  backdrop->Repeat(kPackRefreshSeconds, [this, backdrop] {
    if (layer_ == backdrop) packs_.Refresh();
  });
}

void ParentChoosers::ShowLanguageSheet(const std::string& currentLanguage) {
  if (!Opening()) return;
  Backdrop("jx-confirm-backdrop", "parent-language-popup");
  Element* card = SheetCard(MembershipText::T("Language"), Weight::Bold);
  ScrollView* list = List(*card, "parent-language-choices");
  for (const std::string& label : bindings_->Languages) {
    ParentLanguagePackRows::Pack pack = ParentLanguagePackRows::PackFor(*bindings_, label);
    Button* row =
        kit_.ButtonOf(list->content(), "", {"jx-choice-option", "jx-language-option"}, nullptr);
    if (!pack) row->AddClass("jx-own-haptic");
    row->SetName("parent-language-option");
    ParentViewKit::SetTooltip(*row, label);
    // The match is by label text, so a currentLanguage that is not among Languages leaves the
    // sheet without a tick.
    bool current = label == currentLanguage;
    row->EnableClass("jx-choice-current", current);
    Label* name = kit_.Text(*row, label, {"jx-choice-name"});
    name->inlineStyle().flexGrow = 1;
    ParentScriptFont::UseScriptFont(*name);
    // Shared by the row and its pack button. The label is copied because it is sent 0.22 seconds
    // after the pick, when the loop is long over.
    auto choose = [this, list, row, label] {
      ConfirmChoice(list, row, [this, label] { kit_.Send("language", label); });
    };
    // With a pack, the row and the status button both hand choose to packs_.Tapped instead of
    // running it themselves. Without one, a click confirms directly. Either row asks busy at the
    // click, since the kit can become busy after the sheet has opened.
    if (pack) {
      Button* status = kit_.ButtonOf(*row, "", {"jx-pack-status"},
                                     [this, pack, choose] { packs_.Tapped(pack, choose); });
      packs_.Add(pack, status);
      row->Clicked.Connect([this, pack, choose] {
        if (!kit_.busy()) packs_.Tapped(pack, choose);
      });
    } else {
      row->Clicked.Connect([this, choose] {
        if (!kit_.busy()) choose();
      });
    }
    if (current) kit_.Verbatim(*row, "✓", {"jx-choice-tick"});
  }
  // The numbers are the least row height, the least column width and the greatest row height.
  // Eight languages in a list 300 high cannot stand in one column, as 8 × 46 is 368; two columns
  // need four rows, 184 plus three gaps of 8, which fits if the width allows it.
  UseChoiceGrid(*list, 46, 150, 64);
  packs_.Refresh();
  StartPackRefresh();
}

// selected is an index into choice.Options, and one outside it, such as -1, marks no row. chosen
// gets the picked index once the confirm delay is over.
void ParentChoosers::ShowChoiceSheet(const MembershipParentChoice& choice, int selected,
                                     Chosen chosen) {
  if (!Opening()) return;
  Backdrop("jx-confirm-backdrop", "parent-choice-popup");
  Element* card = SheetCard(choice.Label, Weight::Bold);
  ScrollView* list = List(*card, "parent-choice-options");
  for (std::size_t i = 0; i < choice.Options.size(); ++i) {
    // Descriptions may be shorter than Options: with three options and two descriptions the third
    // row shows its name alone.
    std::string description = i < choice.Descriptions.size() ? choice.Descriptions[i] : "";
    int option = static_cast<int>(i);
    Button* row =
        kit_.ButtonOf(list->content(), "", {"jx-choice-option", "jx-own-haptic"}, nullptr);
    row->SetName("parent-choice-option-" + std::to_string(i));
    ParentViewKit::SetTooltip(*row, choice.Options[i]);
    row->EnableClass("jx-choice-current", option == selected);
    Element* words = row->Add<Element>();
    words->AddClass("jx-option-words");
    // The texts let presses through, so a press on a word lands on the row button.
    words->inlineStyle().picking = engine::uitk::Picking::Ignore;
    ParentScriptFont::UseScriptFont(*kit_.Verbatim(*words, choice.Options[i], {"jx-choice-name"}));
    if (!description.empty())
      ParentScriptFont::UseScriptFont(*kit_.Verbatim(*words, description, {"jx-choice-detail"}));
    if (option == selected) kit_.Verbatim(*row, "✓", {"jx-choice-tick"});
    row->Clicked.Connect([this, list, row, chosen, option] {
      if (!kit_.busy()) ConfirmChoice(list, row, [chosen, option] { chosen(option); });
    });
  }
  // Cells share one size, so a single description is enough to give the whole sheet the taller
  // rows and wider columns.
  if (!choice.Descriptions.empty())
    UseChoiceGrid(*list, 64, 200, 96);
  else
    UseChoiceGrid(*list, 46, 150, 96);
}

// A row takes one of three shapes: with a pack button, plain, or with a description; a pack wins
// over a description. owningChoice is read only during this call, but anchor is held by reference
// until the next tick and must still exist then.
void ParentChoosers::ShowOptionMenu(Element& anchor, const std::vector<std::string>& options,
                                    Chosen chosen, PackLookup packs,
                                    const MembershipParentChoice* owningChoice) {
  if (!Opening()) return;
  Backdrop("jx-language-backdrop", "parent-language-popup");
  Element* menu = layer_->Add<Element>();
  menu->AddClass("jx-language-menu");
  menu_ = menu;
  auto* list = menu->Add<ScrollView>("parent-language-choices");
  auto& content = list->content().inlineStyle();
  // A full width with no minimum keeps a long option from stretching the content beyond the menu.
  content.width = Length::Percent(100);
  content.minWidth = Length::Px(0);
  content.overflow = engine::uitk::Overflow::Hidden;
  float widest = 0;
  bool tall = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string& text = options[i];
    int option = static_cast<int>(i);
    ParentLanguagePackRows::Pack pack = packs ? packs(text) : nullptr;
    // The menu goes before chosen runs, so chosen finds no chooser open and can show another one
    // that stays.
    auto choose = [this, chosen, option] {
      CloseLanguageMenu();
      chosen(option);
    };
    // The width is estimated from the text because the rows have not been laid out yet.
    widest = std::max(widest, ParentChoiceGeometry::TextWidthEstimate(text, 8.5f));
    const std::string* description = owningChoice && i < owningChoice->Descriptions.size()
                                         ? &owningChoice->Descriptions[i]
                                         : nullptr;
    if (pack) {
      Button* row = kit_.ButtonOf(list->content(), "", {"jx-language-choice", "jx-pack-row"},
                                  [this, pack, choose] { packs_.Tapped(pack, choose); });
      ParentViewKit::SetTooltip(*row, text);
      kit_.Verbatim(*row, text, {"jx-pack-name"});
      Button* status = kit_.ButtonOf(*row, "", {"jx-pack-status"},
                                     [this, pack, choose] { packs_.Tapped(pack, choose); });
      packs_.Add(pack, status);
    } else if (!description) {
      Button* row = kit_.ButtonOf(list->content(), text, {"jx-language-choice"}, choose);
      ParentViewKit::SetTooltip(*row, text);
      ParentScriptFont::UseScriptFont(*row);
    } else {
      Button* row = kit_.ButtonOf(list->content(), "",
                                  {"jx-language-choice", "jx-pack-row", "jx-option-tall"}, choose);
      ParentViewKit::SetTooltip(*row, text);
      Element* words = row->Add<Element>();
      words->AddClass("jx-option-words");
      words->inlineStyle().picking = engine::uitk::Picking::Ignore;
      ParentScriptFont::UseScriptFont(*kit_.Verbatim(*words, text, {"jx-pack-name"}));
      kit_.Verbatim(*words, *description, {"jx-option-detail"});
      // A description counts 6.8 per UTF-16 unit, so one of 40 units asks for 272 and can outgrow
      // the option's name.
      widest = std::max(widest, ParentChoiceGeometry::Utf16Length(*description) * 6.8f);
      tall = true;
    }
  }
  packs_.Refresh();
  float preferred = ParentChoiceGeometry::MenuWidth(widest, !packs_.empty());
  // The menu is placed with one height for all its rows, so one described option raises them all:
  // five rows ask for 290 instead of 220.
  float rowHeight = tall ? 58.0f : 44.0f;
  int count = static_cast<int>(options.size());
  // The anchor's place is known once the menu has been laid out with the page.
  Element* backdrop = layer_;
  backdrop->NextTick([this, backdrop, &anchor, count, preferred, rowHeight] {
    if (layer_ == backdrop) PositionLanguageMenu(anchor, count, preferred, rowHeight);
  });
  StartPackRefresh();
}

// The labels are copied into the callback, so the index still points into the list that was shown
// if the bindings' list changes meanwhile. Without language packs the lookup stays empty, and
// ShowOptionMenu then builds plain rows.
void ParentChoosers::ShowLanguageDropdown(Element& anchor) {
  std::vector<std::string> labels = bindings_->Languages;
  PackLookup packs;
  if (!bindings_->LanguagePacks.empty())
    packs = [bindings = bindings_](const std::string& label) {
      return ParentLanguagePackRows::PackFor(*bindings, label);
    };
  ShowOptionMenu(
      anchor, labels, [this, labels](int option) { kit_.Send("language", labels[option]); }, packs,
      nullptr);
}

// Does nothing once the menu is closed or the anchor is hidden or out of its panel, as there is no
// place to open from. Boxes come as origin and size but PlaceMenu wants edges: x 20 with width 100
// becomes left 20, right 120.
void ParentChoosers::PositionLanguageMenu(Element& anchor, int count, float preferred,
                                          float rowHeight) {
  if (!menu_ || !safe_ || !anchor.panel() || !anchor.displayed()) return;
  engine::uitk::Box safe = safe_->worldBox();
  engine::uitk::Box at = anchor.worldBox();
  auto place = ParentChoiceGeometry::PlaceMenu(
      {.left = safe.x, .top = safe.y, .right = safe.x + safe.width, .bottom = safe.y + safe.height},
      {.left = at.x, .top = at.y, .right = at.x + at.width, .bottom = at.y + at.height}, count,
      preferred, rowHeight);
  auto& style = menu_->inlineStyle();
  style.inset[engine::uitk::kLeft] = Length::Px(place.left);
  style.inset[engine::uitk::kTop] = Length::Px(place.top);
  style.width = Length::Px(place.width);
  style.height = Length::Px(place.height);
}

// The mark moves by clearing jx-choice-current from the list's options before setting it on row,
// so two rows are never marked together. A null list skips the clearing.
void ParentChoosers::ConfirmChoice(Element* list, Element* row, std::function<void()> apply) {
  if (!row || !layer_) {
    CloseLanguageMenu();
    apply();
    return;
  }
  if (list)
    for (Element* option : list->QueryClass("jx-choice-option"))
      option->RemoveClass("jx-choice-current");
  row->AddClass("jx-choice-current");
  MembershipHaptics::Select();
  Element* backdrop = layer_;
  // Disabled but not dimmed, and still hit: the sheet cannot be used twice, nor anything behind it.
  backdrop->SetEnabled(false, false);
  // Closing comes before apply, so apply runs with the sheet gone. The comparison keeps this from
  // closing a chooser that took its place.
  backdrop->Once(kConfirmSeconds, [this, backdrop, apply = std::move(apply)] {
    if (layer_ == backdrop) CloseLanguageMenu();
    apply();
  });
}

// Sets up wrapping only; the sizes come from LayoutChoiceGrid once the list has been given a size,
// and again at each change of it. Events from other targets are ignored, so a resized cell does
// not start another pass.
void ParentChoosers::UseChoiceGrid(ScrollView& list, float rowMin, float columnMin, float rowMax) {
  auto& content = list.content().inlineStyle();
  content.flexDirection = engine::uitk::FlexDirection::Row;
  content.flexWrap = engine::uitk::FlexWrap::Wrap;
  list.RegisterCallback(EventType::GeometryChanged,
                        [&list, rowMin, columnMin, rowMax](UiEvent& event) {
                          if (event.target == &list)
                            LayoutChoiceGrid(list, rowMin, columnMin, rowMax);
                        });
}

void ParentChoosers::LayoutChoiceGrid(ScrollView& list, float rowMin, float columnMin,
                                      float rowMax) {
  float width = list.layoutBox().width, height = list.layoutBox().height;
  // Before its first real layout the list has no size to divide; a later geometry change brings
  // the call back.
  if (!(width > 0) || !(height > 0)) return;
  const auto& cells = list.content().children();
  int count = static_cast<int>(cells.size());
  auto grid = ParentChoiceGeometry::ChoiceGrid(count, width, height, rowMin, columnMin, rowMax);
  list.EnableClass("jx-choice-compact", grid.columns > 1);
  float cell = ParentChoiceGeometry::CellWidth(width, grid.columns);
  // Rows count from 0: seven cells in three columns give 6 / 3 = 2, so cell 6 stands alone in row
  // 2 and gets no bottom margin. Cells 2 and 5 end their rows and get no right margin, which would
  // otherwise push them onto the next line.
  int lastRow = count > 0 ? (count - 1) / grid.columns : 0;
  for (int k = 0; k < count; ++k) {
    Element& child = *cells[k];
    const auto& box = child.layoutBox();
    // Cells already at size are left alone, so the grid's own writes settle after one pass.
    if (std::abs(box.width - cell) <= 0.5f && std::abs(box.height - grid.rowHeight) <= 0.5f)
      continue;
    auto& style = child.inlineStyle();
    style.width = Length::Px(cell);
    style.height = Length::Px(grid.rowHeight);
    // The minimum height and the zero shrink hold the row at its computed height, so too many rows
    // overflow and scroll instead of being squeezed.
    style.minHeight = Length::Px(grid.rowHeight);
    style.flexShrink = 0;
    style.margin[engine::uitk::kRight] =
        Length::Px(k % grid.columns == grid.columns - 1 ? 0 : ParentChoiceGeometry::kGap);
    style.margin[engine::uitk::kBottom] =
        Length::Px(k / grid.columns == lastRow ? 0 : ParentChoiceGeometry::kGap);
    float side = grid.columns == 1 ? 18.0f : 12.0f;
    style.padding[engine::uitk::kLeft] = Length::Px(side);
    style.padding[engine::uitk::kRight] = Length::Px(side);
    style.padding[engine::uitk::kTop] = Length::Px(4);
    style.padding[engine::uitk::kBottom] = Length::Px(4);
  }
}
