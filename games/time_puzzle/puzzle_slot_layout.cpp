#include "games/time_puzzle/puzzle_slot_layout.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int32_t kFirstOfEveryThird = 2;
constexpr std::int32_t kHandsAfterThirds = 7;
constexpr std::int32_t kAfterTwelve = 11;

}  // namespace

PuzzleSlotLayout::Family PuzzleSlotLayout::FamilyOf(std::string_view baseName) {
  static constexpr std::array<std::string_view, 5> kStraight{"c1", "c2", "c3", "c4", "c9"};
  static constexpr std::array<std::string_view, 3> kEveryThird{"c5", "c6", "c7"};
  if (std::find(kStraight.begin(), kStraight.end(), baseName) != kStraight.end())
    return Family::Straight;
  if (std::find(kEveryThird.begin(), kEveryThird.end(), baseName) != kEveryThird.end())
    return Family::EveryThird;
  if (baseName == "c8") return Family::AfterTwelve;
  return Family::None;
}

std::optional<std::int32_t> PuzzleSlotLayout::SlotOf(std::string_view baseName, std::int32_t index,
                                                     std::int32_t pieces) {
  switch (FamilyOf(baseName)) {
    case Family::Straight:
      return index - 1;
    case Family::EveryThird:
      return index <= pieces ? 3 * index - 1 : index + kHandsAfterThirds;
    case Family::AfterTwelve:
      return index + kAfterTwelve;
    case Family::None:
      return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::int32_t> PuzzleSlotLayout::ShownSlots(std::string_view baseName,
                                                       std::int32_t index, std::int32_t pieces,
                                                       std::int32_t deal, std::int32_t slotCount) {
  const std::optional<std::int32_t> own = SlotOf(baseName, index, pieces);
  if (!own) return {};
  std::vector<std::int32_t> shown;
  switch (FamilyOf(baseName)) {
    case Family::Straight:
      if (deal < pieces) {
        for (std::int32_t j = 0; j < slotCount - 2; ++j) shown.push_back(j);
        return shown;
      }
      break;
    case Family::EveryThird:
      if (index <= pieces) {
        for (std::int32_t j = kFirstOfEveryThird; j < slotCount; j += 3) shown.push_back(j);
        return shown;
      }
      break;
    case Family::AfterTwelve:
    case Family::None:
      break;
  }
  return {*own};
}

std::int32_t PuzzleSlotLayout::SlotCount(std::string_view baseName, std::int32_t pieces) {
  std::int32_t count = 0;
  for (std::int32_t index = 1; index <= pieces + 2; ++index) {
    if (const std::optional<std::int32_t> slot = SlotOf(baseName, index, pieces))
      count = std::max(count, *slot + 1);
  }
  return count;
}
