/*
 * Builds the labels, buttons, cards and rows of the parent area by adding them to an element the
 * caller passes. Texts go through the MembershipText lookup unless they are shown verbatim. Clicks
 * run through ButtonOf, which drops them while busy; the row builders then pass an action name to
 * the emitter. Those click handlers hold this kit's address, so the kit must stay alive and in
 * place for as long as its buttons can be clicked.
 */
#include "parent_area/parent_view_kit.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/render/sprites.h"
#include "engine/uitk/tooltip.h"
#include "membership/accounts/membership_text.h"
#include "membership/shared_ui/membership_settings_icon.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::ImageElement;
using engine::uitk::Label;
using engine::uitk::Picking;

ParentViewKit::ParentViewKit(Emit emit, std::function<bool()> busy,
                             std::shared_ptr<engine::Font> heavy)
    : emit_(std::move(emit)), busy_(std::move(busy)), heavy_(std::move(heavy)) {}

void ParentViewKit::Send(const std::string& action, const std::string& argument) const {
  emit_(action, argument);
}

void ParentViewKit::AddClasses(Element& element, std::initializer_list<const char*> classes) {
  for (const char* styleClass : classes) element.AddClass(styleClass);
}

// Without a heavy font a bold label keeps the font it has. A font set later through SetHeavy
// reaches only labels built after it.
void ParentViewKit::Embolden(Label& label, Weight weight) const {
  if (weight == Weight::Bold && heavy_) label.inlineStyle().font = heavy_;
}

Label* ParentViewKit::Verbatim(Element& parent, std::string text,
                               std::initializer_list<const char*> classes, Weight weight) const {
  auto* label = parent.Add<Label>(std::move(text));
  // Labels also sit inside buttons, so they are kept out of pointer picking and a click lands on
  // the button around them.
  label->inlineStyle().picking = Picking::Ignore;
  AddClasses(*label, classes);
  Embolden(*label, weight);
  return label;
}

Label* ParentViewKit::Text(Element& parent, std::string_view english,
                           std::initializer_list<const char*> classes, Weight weight) const {
  return Verbatim(parent, MembershipText::T(english), classes, weight);
}

Button* ParentViewKit::ButtonOf(Element& parent, std::string_view english,
                                std::initializer_list<const char*> classes,
                                std::function<void()> click) const {
  // An empty caption skips the lookup; builders such as Row pass one and then add their own
  // children.
  auto* button = parent.Add<Button>(english.empty() ? std::string() : MembershipText::T(english));
  button->AddClass("jx-button");
  AddClasses(*button, classes);
  // Busy is asked at the moment of the click, not when the button is built. An empty `click` is
  // allowed and does nothing.
  button->Clicked.Connect([this, click = std::move(click)] {
    if (!busy() && click) click();
  });
  return button;
}

Button* ParentViewKit::Underlined(Element& parent, std::string_view english,
                                  std::initializer_list<const char*> classes,
                                  std::function<void()> click) const {
  Button* button = ButtonOf(parent, "", classes, std::move(click));
  // The markup goes around the translated text, so the lookup still sees the plain English.
  button->SetText("<u>" + MembershipText::T(english) + "</u>");
  return button;
}

Element* ParentViewKit::Icon(Element& parent, std::string_view symbol) const {
  return parent.Add<MembershipSettingsIcon>(std::string(symbol));
}

Element* ParentViewKit::Card(Element& parent, std::string_view title, std::string_view icon) const {
  Element* card = parent.Add<Element>();
  card->AddClass("jx-card");
  Element* heading = card->Add<Element>();
  heading->AddClass("jx-panel-heading");
  Icon(*heading, icon);
  Text(*heading, title, {"jx-section-title"}, Weight::Bold);
  return card;
}

Element* ParentViewKit::Detail(Element& parent, std::string_view title, std::string_view copy,
                               bool copyIsVerbatim) const {
  Element* detail = parent.Add<Element>();
  detail->AddClass("jx-detail");
  Text(*detail, title, {"jx-detail-title"}, Weight::Bold);
  if (copyIsVerbatim)
    Verbatim(*detail, std::string(copy), {"jx-detail-copy"});
  else
    Text(*detail, copy, {"jx-detail-copy"});
  return detail;
}

// The switch does not flip itself: a click sends the opposite of the `on` it was built with, so
// the row has to be built anew before it sends the other value. An empty action falls back to the
// icon's name.
Button* ParentViewKit::AudioRow(Element& parent, const std::string& label, std::string_view icon,
                                bool on, std::string action, bool labelIsVerbatim) const {
  if (action.empty()) action = std::string(icon);
  Element* row = parent.Add<Element>();
  row->AddClass("jx-setting-row");
  Icon(*row, icon);
  std::string shown = labelIsVerbatim ? label : MembershipText::T(label);
  Verbatim(*row, shown, {"jx-setting-label"});
  std::string name = "parent-" + action;
  // The action "a:b" gives the element name "parent-a-b", while the action sent keeps its colon.
  std::replace(name.begin(), name.end(), ':', '-');
  Button* toggle =
      ButtonOf(*row, "", {"jx-switch"}, [this, action, on] { Send(action, on ? "off" : "on"); });
  toggle->SetName(name);
  toggle->EnableClass("jx-on", on);
  SetTooltip(*toggle, shown + ": " + MembershipText::T(on ? "On" : "Off"));
  Element* track = toggle->Add<Element>();
  track->AddClass("jx-switch-track");
  track->Add<Element>()->AddClass("jx-switch-knob");
  return toggle;
}

Button* ParentViewKit::Row(Element& parent, std::string_view title, std::string_view icon,
                           const std::string& action) const {
  // The action is copied into the handler, since the caller's string may be gone by the time of
  // the click.
  Button* row = ButtonOf(parent, "", {"jx-deep-row"}, [this, action] { Send(action); });
  row->SetName("parent-action-" + action);
  Icon(*row, icon);
  Text(*row, title, {"jx-row-label"}, Weight::Bold);
  Icon(*row, "chevron");
  return row;
}

Button* ParentViewKit::FooterLink(Element& parent, const std::string& shownTitle,
                                  std::string_view icon, const std::string& action) const {
  Button* link = ButtonOf(parent, "", {"jx-footer-link"}, [this, action] { Send(action); });
  link->SetName("parent-footer-" + action);
  Icon(*link, icon);
  // The title is shown as passed, with no lookup, so a caller that wants it translated does that
  // first.
  Label* label = Verbatim(*link, "<u>" + shownTitle + "</u>", {"jx-small", "jx-footer-label"});
  label->inlineStyle().whiteSpace = engine::uitk::WhiteSpace::NoWrap;
  label->inlineStyle().flexShrink = 0;
  return link;
}

std::string ParentViewKit::AvatarPath(int index) {
  // Two digits and the terminator fill the buffer. The clamp to 0..4 keeps the number that short;
  // index 7 gives "04".
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", std::clamp(index, 0, 4));
  return std::string("PellmoorSettings/avatar_") + digits;
}

ImageElement* ParentViewKit::Avatar(Element& parent, int index) {
  auto* image = parent.Add<ImageElement>();
  // When no sprite loads, the image still takes its place in the layout, without a texture.
  if (auto sprite = engine::Sprites::Load(AvatarPath(index))) image->SetTexture(sprite->texture());
  image->inlineStyle().picking = Picking::Ignore;
  image->AddClass("jx-avatar");
  return image;
}

Button* ParentViewKit::ProfileChip(Element& parent, const ParentChildProfile& child,
                                   const std::string& selectedId,
                                   std::function<void()> click) const {
  Button* chip = ButtonOf(parent, "", {"jx-profile-chip"}, std::move(click));
  Avatar(*chip, child.avatar);
  Element* words = chip->Add<Element>();
  words->inlineStyle().flexShrink = 1;
  words->inlineStyle().picking = Picking::Ignore;
  Verbatim(*words, child.name, {"jx-profile-name"});
  // The caption is settled when the chip is built, so a later change of selection needs a new chip
  // to show.
  Text(*words, selectedId == child.id ? "Playing now" : "Tap to select", {"jx-profile-caption"});
  return chip;
}

void ParentViewKit::SetShown(Element& element, bool shown) {
  element.inlineStyle().display = shown ? engine::uitk::Display::Flex : engine::uitk::Display::None;
}

void ParentViewKit::SetTooltip(Element& element, std::string text) {
  element.RegisterCallback(
      engine::uitk::EventType::PointerMove, [text](engine::uitk::UiEvent& event) {
        // The tip is looked up on each move, so SetTooltip may run before AddTooltipLayer; until a
        // tip exists nothing is shown.
        Element* root = event.currentTarget->root();
        auto* tip = root->Q<engine::uitk::Tooltip>(kTooltipName);
        if (!tip) return;
        // The tip has to be the root's last child to lie over the others, so it is moved again
        // when something was added after it.
        if (tip->IndexInParent() != static_cast<int>(root->children().size()) - 1)
          tip->MoveTo(*root);
        tip->ShowFor(*event.currentTarget, text);
        event.StopPropagation();  // the root hides the tip for moves that reach it
      });
}

// Call once per root: lookups go by name and expect a single tip. The callbacks keep a raw pointer
// to it, so it must stay alive while the root receives events.
void ParentViewKit::AddTooltipLayer(Element& root) {
  auto* tip = root.Add<engine::uitk::Tooltip>(kTooltipName);
  tip->AddClass("jx-tooltip");
  root.RegisterCallback(engine::uitk::EventType::PointerMove,
                        [tip](engine::uitk::UiEvent&) { tip->Hide(); });
  root.RegisterCallback(
      engine::uitk::EventType::PointerDown, [tip](engine::uitk::UiEvent&) { tip->Hide(); }, true);
}
