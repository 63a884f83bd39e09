#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class PlayerProfile;

// The four kinds of city item. The word is the first part of every item's and card's name
// ("House_03") and of their tags ("ItemStatic_House").
namespace city_category {

inline constexpr const char* kHouse = "House";
inline constexpr const char* kDeco = "Deco";
inline constexpr const char* kChar = "Char";
inline constexpr const char* kVehicle = "Vehicle";
inline constexpr std::array<const char*, 4> kWords{kHouse, kDeco, kChar, kVehicle};

inline constexpr const char* kStaticTagPrefix = "ItemStatic_";
inline constexpr const char* kMoveTagPrefix = "ItemMove_";

struct ItemName {
  std::string category;
  int index = 0;
};

// "House_03" gives {"House", 3}: the name without its last three characters, and the number of
// its last two. Nothing for a name that is not a category word, a separator and two digits.
std::optional<ItemName> Parse(std::string_view name);
// The category's name with a two-digit index ("Deco_07").
std::string MakeName(std::string_view category, int index);
// The part of a tag after its first "_" ("ItemMove_Deco" gives "Deco").
std::string FromTag(std::string_view tag);
// Houses and decorations keep a place; characters and vehicles are placed by their walk.
bool KeepsPosition(std::string_view category);

}  // namespace city_category
