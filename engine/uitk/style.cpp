#include "engine/uitk/style.h"

#include "engine/render/fonts.h"

namespace engine::uitk {

std::optional<float> Length::Resolve(std::optional<float> base) const {
  switch (unit) {
    case Unit::Px:
      return value;
    case Unit::Percent:
      if (!base) return std::nullopt;
      return *base * value / 100.0f;
    case Unit::Auto:
      break;
  }
  return std::nullopt;
}

namespace {

template <class T>
void Take(const std::optional<T>& from, std::optional<T>& into) {
  if (from) into = from;
}

template <class T, std::size_t N>
void TakeAll(const std::array<std::optional<T>, N>& from, std::array<std::optional<T>, N>& into) {
  for (std::size_t i = 0; i < N; ++i) Take(from[i], into[i]);
}

template <class T>
void Set(const std::optional<T>& from, T& into) {
  if (from) into = *from;
}

template <class T, std::size_t N>
void SetAll(const std::array<std::optional<T>, N>& from, std::array<T, N>& into) {
  for (std::size_t i = 0; i < N; ++i) Set(from[i], into[i]);
}

}  // namespace

void Style::MergeInto(Style& into) const {
  Take(flexDirection, into.flexDirection);
  Take(flexWrap, into.flexWrap);
  Take(flexGrow, into.flexGrow);
  Take(flexShrink, into.flexShrink);
  Take(flexBasis, into.flexBasis);
  Take(alignItems, into.alignItems);
  Take(alignSelf, into.alignSelf);
  Take(alignContent, into.alignContent);
  Take(justifyContent, into.justifyContent);
  Take(position, into.position);
  TakeAll(inset, into.inset);
  Take(width, into.width);
  Take(height, into.height);
  Take(minWidth, into.minWidth);
  Take(minHeight, into.minHeight);
  Take(maxWidth, into.maxWidth);
  Take(maxHeight, into.maxHeight);
  TakeAll(margin, into.margin);
  TakeAll(padding, into.padding);
  TakeAll(borderWidth, into.borderWidth);
  TakeAll(borderRadius, into.borderRadius);
  Take(borderColor, into.borderColor);
  Take(backgroundColor, into.backgroundColor);
  Take(color, into.color);
  Take(opacity, into.opacity);
  Take(fontPath, into.fontPath);
  if (font) into.font = font;
  Take(fontSize, into.fontSize);
  Take(whiteSpace, into.whiteSpace);
  Take(textOverflow, into.textOverflow);
  Take(textAlign, into.textAlign);
  Take(display, into.display);
  Take(picking, into.picking);
  Take(overflow, into.overflow);
}

ComputedStyle ComputedStyle::InheritedFrom(const ComputedStyle& parent) {
  ComputedStyle style;
  style.color = parent.color;
  style.font = parent.font;
  style.fontSize = parent.fontSize;
  style.whiteSpace = parent.whiteSpace;
  style.textAlign = parent.textAlign;
  return style;
}

void ComputedStyle::Apply(const Style& style) {
  Set(style.flexDirection, flexDirection);
  Set(style.flexWrap, flexWrap);
  Set(style.flexGrow, flexGrow);
  Set(style.flexShrink, flexShrink);
  Set(style.flexBasis, flexBasis);
  Set(style.alignItems, alignItems);
  Set(style.alignSelf, alignSelf);
  Set(style.alignContent, alignContent);
  Set(style.justifyContent, justifyContent);
  Set(style.position, position);
  SetAll(style.inset, inset);
  Set(style.width, width);
  Set(style.height, height);
  Set(style.minWidth, minWidth);
  Set(style.minHeight, minHeight);
  Set(style.maxWidth, maxWidth);
  Set(style.maxHeight, maxHeight);
  SetAll(style.margin, margin);
  SetAll(style.padding, padding);
  SetAll(style.borderWidth, borderWidth);
  SetAll(style.borderRadius, borderRadius);
  Set(style.borderColor, borderColor);
  Set(style.backgroundColor, backgroundColor);
  Set(style.color, color);
  Set(style.opacity, opacity);
  if (style.font) {
    font = style.font;
  } else if (style.fontPath) {
    if (auto found = Fonts::Get(*style.fontPath)) font = found;
  }
  Set(style.fontSize, fontSize);
  Set(style.whiteSpace, whiteSpace);
  Set(style.textOverflow, textOverflow);
  Set(style.textAlign, textAlign);
  Set(style.display, display);
  Set(style.picking, picking);
  Set(style.overflow, overflow);
}

}  // namespace engine::uitk
