/*
 * Pure layout arithmetic for the choosers: grid shape, menu position and rough text widths.
 * Nothing here touches an element, so results depend only on the arguments and fixed limits.
 */
#include "parent_area/parent_choice_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/uitk/utf_text.h"

// Takes the fewest columns whose rows reach rowMin. With a gap of 8, five choices in 320 by 200,
// rowMin 46 and columnMin 150 allow two columns: one gives 33.6 high rows, two give 61.3 and win.
// If none fits, rowMin is returned and the grid is taller than the space.
ParentChoiceGeometry::Grid ParentChoiceGeometry::ChoiceGrid(int count, float width, float height,
                                                            float rowMin, float columnMin,
                                                            float rowMax) {
  if (count <= 0) return {1, rowMax};
  double fit = std::floor((static_cast<double>(width) + kGap) / (columnMin + kGap));
  int most = std::isfinite(fit) ? static_cast<int>(std::clamp(fit, 1.0, 3.0)) : 1;
  for (int columns = 1; columns <= most; ++columns) {
    int rows = (count + columns - 1) / columns;
    float rowHeight = (height - (rows - 1) * kGap) / rows;
    if (rowHeight >= rowMin) return {columns, std::min(rowHeight, rowMax)};
  }
  return {most, rowMin};
}

float ParentChoiceGeometry::CellWidth(float width, int columns) {
  return std::floor((width - (columns - 1) * kGap) / columns);
}

// Prefers below when 140, or the whole menu if shorter, fits there. With a safe box from 0 to 600,
// an anchor from 400 to 440 and five rows of 44, the menu wants 232, gets 156 and sits at 444.
ParentChoiceGeometry::Placement ParentChoiceGeometry::PlaceMenu(const Bounds& safe,
                                                                const Bounds& anchor, int count,
                                                                float preferredWidth,
                                                                float rowHeight) {
  Placement place;
  place.width = std::max(0.0f, std::min(preferredWidth, safe.right - safe.left));
  float desired = std::min(rowHeight > 44 ? 330.0f : 264.0f, 12 + count * rowHeight);
  float needed = std::min(desired, 140.0f);
  place.below = needed <= safe.bottom - anchor.bottom;
  float room =
      std::max(44.0f, (place.below ? safe.bottom - anchor.bottom : anchor.top - safe.top) - 4);
  place.height = std::min({desired, room, std::max(0.0f, safe.bottom - safe.top)});
  place.left = std::clamp(anchor.left, safe.left, std::max(safe.left, safe.right - place.width));
  place.top = place.below ? anchor.bottom + 4 : std::max(safe.top, anchor.top - place.height - 4);
  // The least room is 44 even where less is left; keep such a menu inside the safe box too.
  if (place.top + place.height > safe.bottom)
    place.top = std::max(safe.top, safe.bottom - place.height);
  return place;
}

float ParentChoiceGeometry::MenuWidth(float widest, bool withPacks) {
  return std::max(190.0f, widest + (withPacks ? 118.0f : 40.0f));
}

// One wide character makes every unit count 16, so a mixed string is overestimated, not cut short.
float ParentChoiceGeometry::TextWidthEstimate(std::string_view utf8, float perUnit) {
  return Utf16Length(utf8) * (ContainsWide(utf8) ? 16.0f : perUnit);
}

// Zero means no change of size. Sixteen units give 13; from twenty on, the 0.7 floor holds it at
// 10.
int ParentChoiceGeometry::FitValueSize(std::string_view utf8) {
  int length = Utf16Length(utf8);
  if (length < 15) return 0;
  return static_cast<int>(std::nearbyint(15.0 * std::max(0.7, 14.0 / length)));
}

// string_view compares bytes as unsigned, so byte order follows code point order and four-byte
// characters also count as wide.
bool ParentChoiceGeometry::ContainsWide(std::string_view utf8) {
  // Every byte of a code point at or above U+0800 is 0x80 or more, and U+2E80 begins E2 BA 80.
  using engine::uitk::UtfText;
  for (std::size_t at = 0; at < utf8.size(); at = UtfText::Next(utf8, at)) {
    std::string_view one = utf8.substr(at, UtfText::Next(utf8, at) - at);
    if (one.size() >= 3 && one >= std::string_view("\xE2\xBA\x80")) return true;
  }
  return false;
}

int ParentChoiceGeometry::Utf16Length(std::string_view utf8) {
  return engine::uitk::UtfText::Utf16Length(utf8);
}
