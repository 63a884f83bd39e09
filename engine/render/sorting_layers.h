#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sorting layers for sprites, back to front. The list is fixed like a project setting;
// a name not in it sorts as "Default".
class SortingLayers {
 public:
  static const std::vector<std::string>& Names();
  // The place of `name` in the list (0 for "Default" and for unknown names).
  static int IndexOf(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace engine
