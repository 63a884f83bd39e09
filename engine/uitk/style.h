#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/text_layouter.h"

namespace engine::uitk {

// A size or offset: auto, pixels of the panel, or a percentage of the parent's content box.
struct Length {
  enum class Unit { Auto, Px, Percent };
  Unit unit = Unit::Auto;
  float value = 0.0f;

  static constexpr Length Auto() { return {}; }
  static constexpr Length Px(float px) { return {Unit::Px, px}; }
  static constexpr Length Percent(float percent) { return {Unit::Percent, percent}; }
  bool isAuto() const { return unit == Unit::Auto; }
  // Pixels against `base`; none for auto or for a percentage of an unknown base.
  std::optional<float> Resolve(std::optional<float> base) const;
  bool operator==(const Length&) const = default;
};

enum class FlexDirection { Row, RowReverse, Column, ColumnReverse };
enum class FlexWrap { NoWrap, Wrap };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
enum class Position { Relative, Absolute };
enum class Display { Flex, None };
enum class Overflow { Visible, Hidden };
enum class WhiteSpace { Normal, NoWrap };
// What a one-line text that does not fit shows at its end: nothing more, or "…".
enum class TextOverflow { Clip, Ellipsis };
enum class Picking { Position, Ignore };

// Top, right, bottom, left, as CSS orders them.
using Edges = std::array<Length, 4>;
enum Edge { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

// Every property a sheet or an inline style may set; unset ones leave the cascade alone.
struct Style {
  std::optional<FlexDirection> flexDirection;
  std::optional<FlexWrap> flexWrap;
  std::optional<float> flexGrow;
  std::optional<float> flexShrink;
  std::optional<Length> flexBasis;
  std::optional<Align> alignItems;
  std::optional<Align> alignSelf;
  std::optional<Align> alignContent;
  std::optional<Justify> justifyContent;
  std::optional<Position> position;
  std::array<std::optional<Length>, 4> inset;  // top, right, bottom, left
  std::optional<Length> width, height, minWidth, minHeight, maxWidth, maxHeight;
  std::array<std::optional<Length>, 4> margin;
  std::array<std::optional<Length>, 4> padding;
  std::array<std::optional<float>, 4> borderWidth;
  std::array<std::optional<float>, 4> borderRadius;  // top-left, top-right, bottom-right, bottom-left
  std::optional<Color> borderColor;
  std::optional<Color> backgroundColor;
  std::optional<Color> color;
  std::optional<float> opacity;
  std::optional<std::string> fontPath;
  std::shared_ptr<Font> font;  // an inline font definition wins over fontPath
  std::optional<float> fontSize;
  std::optional<WhiteSpace> whiteSpace;
  std::optional<TextOverflow> textOverflow;
  std::optional<TextAnchor> textAlign;
  std::optional<Display> display;
  std::optional<Picking> picking;
  std::optional<Overflow> overflow;

  // Sets on `into` every property this style sets.
  void MergeInto(Style& into) const;
};

// The values the layout and the drawing use, after the cascade and inheritance.
struct ComputedStyle {
  FlexDirection flexDirection = FlexDirection::Column;
  FlexWrap flexWrap = FlexWrap::NoWrap;
  float flexGrow = 0.0f;
  float flexShrink = 1.0f;
  Length flexBasis;
  Align alignItems = Align::Stretch;
  Align alignSelf = Align::Auto;
  Align alignContent = Align::FlexStart;
  Justify justifyContent = Justify::FlexStart;
  Position position = Position::Relative;
  Edges inset{};
  Length width, height, minWidth, minHeight, maxWidth, maxHeight;
  Edges margin{Length::Px(0), Length::Px(0), Length::Px(0), Length::Px(0)};
  Edges padding{Length::Px(0), Length::Px(0), Length::Px(0), Length::Px(0)};
  std::array<float, 4> borderWidth{};
  std::array<float, 4> borderRadius{};
  Color borderColor = Color::Clear();
  Color backgroundColor = Color::Clear();
  Color color = Color::Black();  // inherited
  float opacity = 1.0f;
  std::shared_ptr<Font> font;  // inherited; null is the engine's default font
  float fontSize = 14.0f;      // inherited
  WhiteSpace whiteSpace = WhiteSpace::Normal;            // inherited
  TextOverflow textOverflow = TextOverflow::Clip;
  TextAnchor textAlign = TextAnchor::UpperLeft;           // inherited
  Display display = Display::Flex;
  Picking picking = Picking::Position;
  Overflow overflow = Overflow::Visible;

  bool IsRow() const {
    return flexDirection == FlexDirection::Row || flexDirection == FlexDirection::RowReverse;
  }
  bool IsReverse() const {
    return flexDirection == FlexDirection::RowReverse ||
           flexDirection == FlexDirection::ColumnReverse;
  }
  // The inherited values of `parent` with every other property at its initial value.
  static ComputedStyle InheritedFrom(const ComputedStyle& parent);
  // Applies a cascaded style; fonts named by path are looked up through Fonts.
  void Apply(const Style& style);
};

}  // namespace engine::uitk
