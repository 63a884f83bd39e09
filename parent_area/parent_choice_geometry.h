#pragma once

#include <string>
#include <string_view>

// The arithmetic of the parent area's choosers, apart from any element so it can be checked on
// its own: how many columns a sheet's options take, where an option menu opens, and how small a
// long value's text gets. Sizes are layout units.
class ParentChoiceGeometry {
 public:
  static constexpr float kGap = 8;

  struct Grid {
    int columns = 1;
    float rowHeight = 0;
    bool operator==(const Grid&) const = default;
  };
  // The fewest columns (1 to 3) whose rows are at least rowMin high, each row at most rowMax;
  // when none fits, the most columns at rowMin and the list scrolls.
  static Grid ChoiceGrid(int count, float width, float height, float rowMin, float columnMin,
                         float rowMax);
  // The width of one cell of `columns` over `width`.
  static float CellWidth(float width, int columns);

  struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  struct Placement {
    float left = 0, top = 0, width = 0, height = 0;
    bool below = true;
  };
  // An option menu of `count` rows under its anchor, or above it when there is too little room
  // below, always inside the safe box.
  static Placement PlaceMenu(const Bounds& safe, const Bounds& anchor, int count,
                             float preferredWidth, float rowHeight);
  // The menu's preferred width for its widest text estimate and whether it carries pack buttons.
  static float MenuWidth(float widest, bool withPacks);
  // A rough width of a menu text: wide scripts take about twice a Latin letter.
  static float TextWidthEstimate(std::string_view utf8, float perUnit);

  // The font size of a long value (15 UTF-16 units and more); none for a shorter one.
  static int FitValueSize(std::string_view utf8);
  // Some UTF-16 unit at or above U+2E80, where the CJK scripts begin.
  static bool ContainsWide(std::string_view utf8);
  static int Utf16Length(std::string_view utf8);
};
