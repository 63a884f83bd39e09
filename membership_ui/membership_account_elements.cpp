#include "membership_ui/membership_account_elements.h"

#include <stdexcept>
#include <utility>

#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/uitk/button.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"

namespace account_elements {

using engine::uitk::Length;

std::unique_ptr<engine::uitk::Label> Text(std::string_view text, float size) {
  auto label = std::make_unique<engine::uitk::Label>(text.empty() ? "" : MembershipText::T(text));
  label->inlineStyle().fontSize = size;
  return label;
}

// The logo is vector art: the sprite loader rasterises it at the card's quality.
std::unique_ptr<engine::uitk::ImageElement> Artwork(std::string_view name) {
  auto image = std::make_unique<engine::uitk::ImageElement>();
  if (auto sprite = engine::Sprites::Load("PellmoorAccount/" + std::string(name)))
    image->SetTexture(sprite->texture());
  return image;
}

std::unique_ptr<engine::uitk::Button> Button(std::string_view text, std::function<void()> action,
                                             engine::Color color) {
  auto button =
      std::make_unique<engine::uitk::Button>(text.empty() ? "" : MembershipText::T(text));
  button->Clicked.Connect(std::move(action));
  engine::uitk::Style& style = button->inlineStyle();
  style.height = Length::Px(48);
  style.flexShrink = 0;
  style.fontSize = 17;
  style.color = engine::Color::White();
  style.backgroundColor = color;
  Border(*button, 0);
  Round(*button, 14);
  return button;
}

std::unique_ptr<engine::uitk::Button> Link(std::string_view text, std::function<void()> action) {
  auto button = std::make_unique<engine::uitk::Button>();
  button->AddClass(kLinkClass);
  button->Clicked.Connect(std::move(action));
  SetLinkText(*button, text);
  engine::uitk::Style& style = button->inlineStyle();
  style.backgroundColor = engine::Color::Clear();
  style.color = kPurple;
  style.fontSize = 13;
  style.minHeight = Length::Px(32);
  Border(*button, 0);
  return button;
}

void SetLinkText(engine::uitk::Button& button, std::string_view label) {
  button.SetText(label.empty() ? "" : "<u>" + MembershipText::T(label) + "</u>");
}

void Field(engine::uitk::TextField& field) {
  engine::uitk::Element* input = field.Q(kInputPartName);
  if (!input || input == &field) throw std::logic_error("Account TextField input is missing.");
  engine::uitk::Style& style = field.inlineStyle();
  style.flexShrink = 0;
  style.flexDirection = engine::uitk::FlexDirection::Column;
  style.fontSize = 15;
  engine::uitk::Style& part = input->inlineStyle();
  part.minHeight = Length::Px(46);
  part.fontSize = 17;
  part.backgroundColor = kInputBackground;
  part.color = kInk;
  Round(*input, 12);
  Pad(*input, 8);
}

void Round(engine::uitk::Element& element, float radius) {
  element.inlineStyle().borderRadius = {radius, radius, radius, radius};
}

void Pad(engine::uitk::Element& element, float padding) {
  for (auto& side : element.inlineStyle().padding) side = Length::Px(padding);
}

void Border(engine::uitk::Element& element, float width) {
  element.inlineStyle().borderWidth = {width, width, width, width};
}

void Visible(engine::uitk::Element& element, bool shown) {
  element.inlineStyle().display =
      shown ? engine::uitk::Display::Flex : engine::uitk::Display::None;
}

void Margins(engine::uitk::Element& element, float top, float bottom) {
  element.inlineStyle().margin[engine::uitk::kTop] = Length::Px(top);
  element.inlineStyle().margin[engine::uitk::kBottom] = Length::Px(bottom);
}

bool Shown(const engine::uitk::Element& element) {
  const auto& display = element.inlineStyleRead().display;
  return display ? *display != engine::uitk::Display::None : element.displayed();
}

}  // namespace account_elements
