#include "membership/operation/membership_operation_card.h"

#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/scroll_view.h"
#include "membership/accounts/membership_text.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/shared_ui/membership_haptics.h"

using engine::Color;
using engine::uitk::Align;
using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Justify;
using engine::uitk::Label;
using engine::uitk::Length;
using engine::uitk::Style;

namespace {

constexpr Color kBackdrop{0.07f, 0.12f, 0.2f, 0.68f};
constexpr Color kTrack{0.92941177f, 0.90588236f, 0.96862745f, 1};
constexpr Color kHint{0.3647059f, 0.4392157f, 0.4862745f, 1};

void Round(Style& style, float radius) {
  style.borderRadius = {radius, radius, radius, radius};
}

void NoBorders(Style& style) {
  style.borderWidth = {0.0f, 0.0f, 0.0f, 0.0f};
}

void Inset(Style& style, float inset) {
  for (auto& edge : style.inset) edge = Length::Px(inset);
}

Label* CardLabel(Element& card, const char* name, const char* styleClass, float fontSize,
                 float marginBottom) {
  auto* label = card.Add<Label>("", name);
  label->AddClass(styleClass);
  Style& style = label->inlineStyle();
  style.fontSize = fontSize;
  style.margin[engine::uitk::kBottom] = Length::Px(marginBottom);
  style.whiteSpace = engine::uitk::WhiteSpace::Normal;
  return label;
}

Button* SecondaryButton(Element& card, const char* name, const char* styleClass) {
  auto* button = card.Add<Button>("", name);
  button->AddClass("jx-secondary");
  button->AddClass(styleClass);
  Style& style = button->inlineStyle();
  style.minHeight = Length::Px(36);
  style.margin[engine::uitk::kTop] = Length::Px(8);
  style.backgroundColor = Color::Clear();
  style.color = MembershipOperationView::Purple;
  style.fontSize = 15;
  style.whiteSpace = engine::uitk::WhiteSpace::Normal;
  NoBorders(style);
  return button;
}

void BuildTrack(Element& card, MembershipOperationCard& parts) {
  parts.track = card.Add<Element>("membership-progress-track");
  parts.track->AddClass("jx-progress-track");
  Style& track = parts.track->inlineStyle();
  track.height = Length::Px(10);
  track.flexShrink = 0;
  track.backgroundColor = kTrack;
  track.overflow = engine::uitk::Overflow::Hidden;
  Round(track, 5);

  parts.fill = parts.track->Add<Element>("membership-progress-fill");
  parts.fill->AddClass("jx-progress-fill");
  Style& fill = parts.fill->inlineStyle();
  fill.position = engine::uitk::Position::Absolute;
  fill.inset[engine::uitk::kLeft] = Length::Percent(-34);
  fill.width = Length::Percent(34);
  fill.height = Length::Px(10);
  fill.backgroundColor = MembershipOperationView::Purple;
  Round(fill, 5);
}

void BuildButtons(Element& card, MembershipOperationCard& parts) {
  parts.acknowledge = card.Add<Button>(MembershipText::T("OK"), "membership-operation-action");
  parts.acknowledge->AddClass("jx-primary");
  Style& action = parts.acknowledge->inlineStyle();
  action.height = Length::Px(48);
  action.flexShrink = 0;
  action.backgroundColor = MembershipOperationView::Purple;
  action.color = Color::White();
  action.fontSize = 17;
  NoBorders(action);
  Round(action, 14);

  parts.notNow = SecondaryButton(card, "membership-operation-not-now", "jx-not-now");
  parts.notNow->SetText(MembershipText::T("Not now"));
  parts.support = SecondaryButton(card, "membership-operation-support", "jx-link");
  parts.support->SetText(MembershipOperationCard::SupportCaption());
}

}  // namespace

std::string MembershipOperationCard::SupportCaption() {
  return "<u>" + MembershipText::T("Contact support") + "</u>";
}

MembershipOperationCard MembershipOperationCard::Build(Element& root) {
  MembershipOperationCard parts;
  parts.root = &root;
  root.AddClass("jx-operation");
  MembershipHaptics::Attach(&root);
  Style& backdrop = root.inlineStyle();
  backdrop.position = engine::uitk::Position::Absolute;
  Inset(backdrop, 0);
  backdrop.backgroundColor = kBackdrop;
  // The dimmed backdrop is modal: taps on it never reach the screens below.
  backdrop.picking = engine::uitk::Picking::Position;
  backdrop.color = MembershipOperationView::Ink;
  MembershipText::Apply(&root, false);

  parts.safe = root.Add<Element>("membership-operation-safe");
  Style& safe = parts.safe->inlineStyle();
  safe.position = engine::uitk::Position::Absolute;
  safe.justifyContent = Justify::Center;
  safe.alignItems = Align::Center;

  auto* scroll = parts.safe->Add<engine::uitk::ScrollView>("membership-operation-scroll");
  Style& view = scroll->inlineStyle();
  view.maxHeight = Length::Percent(100);
  view.width = Length::Percent(100);
  view.maxWidth = Length::Px(460);
  Round(view, 26);
  view.overflow = engine::uitk::Overflow::Hidden;

  parts.card = scroll->content().Add<Element>("membership-operation-card");
  parts.card->AddClass("jx-card");
  Style& card = parts.card->inlineStyle();
  card.backgroundColor = Color::White();
  card.padding = {Length::Px(22), Length::Px(26), Length::Px(22), Length::Px(26)};
  Round(card, 26);

  Label* brand = CardLabel(*parts.card, "membership-operation-brand", "jx-brand", 12, 10);
  brand->SetText("Pellmoor +");
  brand->inlineStyle().color = MembershipOperationView::Purple;
  parts.title = CardLabel(*parts.card, "membership-operation-title", "jx-title", 27, 10);
  MembershipText::Apply(parts.title, true);
  parts.body = CardLabel(*parts.card, "membership-operation-body", "jx-body", 17, 18);
  BuildTrack(*parts.card, parts);
  parts.hint = CardLabel(*parts.card, "membership-operation-hint", "jx-hint", 13, 0);
  parts.hint->inlineStyle().color = kHint;
  parts.hint->inlineStyle().margin[engine::uitk::kTop] = Length::Px(12);
  BuildButtons(*parts.card, parts);

  backdrop.display = engine::uitk::Display::None;
  return parts;
}
