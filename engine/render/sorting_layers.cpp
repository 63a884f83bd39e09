#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& SortingLayers::Names() {
  static const std::vector<std::string> names{"Default", "Bottom", "Low"};
  return names;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = Names();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

bool SortingLayers::Exists(std::string_view name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace engine
