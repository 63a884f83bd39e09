#pragma once

#include <memory>
#include <vector>

#include "engine/uitk/style_sheet.h"

namespace engine::uitk {

// The sheets a panel styles its documents with; later sheets win over earlier ones of the same
// specificity.
class Theme {
 public:
  void Add(StyleSheet sheet) { sheets_.push_back(std::move(sheet)); }
  const std::vector<StyleSheet>& sheets() const { return sheets_; }

 private:
  std::vector<StyleSheet> sheets_;
};

}  // namespace engine::uitk
