#include "engine/uitk/selector.h"

#include <algorithm>

#include "engine/uitk/element.h"

namespace engine::uitk {

bool SelectorPart::Matches(const Element& element) const {
  if (!type.empty() && type != "*" && type != element.typeName()) return false;
  if (!name.empty() && name != element.name()) return false;
  for (const std::string& c : classes)
    if (!element.HasClass(c)) return false;
  for (const std::string& state : states)
    if (!element.InState(state)) return false;
  return true;
}

Selector::Selector(std::vector<SelectorPart> parts) : parts_(std::move(parts)) {
  for (const SelectorPart& part : parts_) {
    if (!part.name.empty()) specificity_ += 10000;
    specificity_ += 100 * static_cast<int>(part.classes.size() + part.states.size());
    if (!part.type.empty() && part.type != "*") specificity_ += 1;
  }
}

bool Selector::Matches(const Element& element) const {
  return !parts_.empty() && MatchesFrom(element, static_cast<int>(parts_.size()) - 1);
}

bool Selector::MatchesFrom(const Element& element, int index) const {
  const SelectorPart& part = parts_[index];
  if (!part.Matches(element)) return false;
  if (index == 0) return true;
  const Element* ancestor = element.parent();
  if (part.combinator == SelectorPart::Combinator::Child)
    return ancestor && MatchesFrom(*ancestor, index - 1);
  for (; ancestor; ancestor = ancestor->parent())
    if (MatchesFrom(*ancestor, index - 1)) return true;
  return false;
}

}  // namespace engine::uitk
