#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Which slot of a puzzle base each dealt sprite goes to, and which slots show while it is placed,
// by the base's name ("c1" to "c9"). Sprite index i counts the pieces from 1 to P, then P + 1 the
// hour hand and P + 2 the minute hand.
class PuzzleSlotLayout {
 public:
  // The slot of sprite `index`; none for a base name without a layout.
  static std::optional<std::int32_t> SlotOf(std::string_view baseName, std::int32_t index,
                                            std::int32_t pieces);
  // The slots made active when sprite `index` is dealt as deal number `deal` (1 for the first),
  // among `slotCount` slots.
  static std::vector<std::int32_t> ShownSlots(std::string_view baseName, std::int32_t index,
                                              std::int32_t pieces, std::int32_t deal,
                                              std::int32_t slotCount);
  // How many slots a base of `pieces` pieces needs, so that every sprite's slot exists.
  static std::int32_t SlotCount(std::string_view baseName, std::int32_t pieces);

 private:
  enum class Family { Straight, EveryThird, AfterTwelve, None };
  static Family FamilyOf(std::string_view baseName);
};
