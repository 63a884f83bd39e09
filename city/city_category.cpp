#include "city/city_category.h"

#include <algorithm>

namespace city_category {

std::optional<ItemName> Parse(std::string_view name) {
  if (name.size() < 4) return std::nullopt;
  const std::string_view category = name.substr(0, name.size() - 3);
  const std::string_view digits = name.substr(name.size() - 2);
  if (std::find(kWords.begin(), kWords.end(), category) == kWords.end()) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return ItemName{std::string(category), (digits[0] - '0') * 10 + (digits[1] - '0')};
}

std::string MakeName(std::string_view category, int index) {
  std::string name(category);
  name += '_';
  name += static_cast<char>('0' + index / 10 % 10);
  name += static_cast<char>('0' + index % 10);
  return name;
}

std::string FromTag(std::string_view tag) {
  const std::size_t separator = tag.find('_');
  return separator == std::string_view::npos ? std::string()
                                             : std::string(tag.substr(separator + 1));
}

bool KeepsPosition(std::string_view category) {
  return category == kHouse || category == kDeco;
}

}  // namespace city_category
