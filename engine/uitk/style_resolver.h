#pragma once

#include "engine/uitk/element.h"
#include "engine/uitk/theme.h"

namespace engine::uitk {

// The cascade: inherited values, then the theme's matching rules by specificity and order, then
// the inline style. Only subtrees marked dirty are styled again.
class StyleResolver {
 public:
  static void Resolve(Element& root, const Theme& theme);

 private:
  static void ResolveSubtree(Element& element, const ComputedStyle* parent, const Theme& theme,
                             bool force);
  static ComputedStyle Compute(const Element& element, const ComputedStyle* parent,
                               const Theme& theme);
};

}  // namespace engine::uitk
