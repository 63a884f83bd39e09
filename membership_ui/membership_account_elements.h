#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/uitk/element.h"

namespace engine::uitk {
class Button;
class ImageElement;
class Label;
class TextField;
}  // namespace engine::uitk

// The account card's element builders: every text goes through the membership text table, and
// every style the card's fitting relies on is set inline, whatever the theme says.
namespace account_elements {

constexpr engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

inline constexpr engine::Color kInk = Rgb(35, 72, 82);
inline constexpr engine::Color kPurple = Rgb(116, 84, 182);
inline constexpr engine::Color kPage = Rgb(245, 248, 242);
inline constexpr engine::Color kDisc = Rgb(244, 237, 220);
inline constexpr engine::Color kStatusInk = Rgb(161, 67, 62);
inline constexpr engine::Color kInputBackground = Rgb(247, 250, 252);

inline constexpr char kLinkClass[] = "account-link";
inline constexpr char kInputPartName[] = "text-input";

std::unique_ptr<engine::uitk::Label> Text(std::string_view text, float size);
std::unique_ptr<engine::uitk::ImageElement> Artwork(std::string_view name);
std::unique_ptr<engine::uitk::Button> Button(std::string_view text, std::function<void()> action,
                                             engine::Color color);
std::unique_ptr<engine::uitk::Button> Link(std::string_view text, std::function<void()> action);
void SetLinkText(engine::uitk::Button& button, std::string_view label);
// Throws std::logic_error when the field has no input part.
void Field(engine::uitk::TextField& field);

void Round(engine::uitk::Element& element, float radius);
void Pad(engine::uitk::Element& element, float padding);
void Border(engine::uitk::Element& element, float width);
void Visible(engine::uitk::Element& element, bool shown);
void Margins(engine::uitk::Element& element, float top, float bottom);
bool Shown(const engine::uitk::Element& element);

}  // namespace account_elements
