#pragma once

#include <string>
#include <vector>

namespace engine::uitk {

class Element;

// One compound of a selector: an element type, a name, classes and states, all required.
struct SelectorPart {
  std::string type;  // empty or "*" matches any type
  std::string name;
  std::vector<std::string> classes;
  std::vector<std::string> states;  // "hover", "active", "focus", "disabled", "checked"
  // How this part relates to the part before it.
  enum class Combinator { None, Descendant, Child };
  Combinator combinator = Combinator::None;

  bool Matches(const Element& element) const;
};

// Compounds joined by descendant (space) and child (>) combinators, matched from the right.
class Selector {
 public:
  explicit Selector(std::vector<SelectorPart> parts);
  bool Matches(const Element& element) const;
  // Names, then classes and states, then types, as CSS weighs them.
  int specificity() const { return specificity_; }

 private:
  bool MatchesFrom(const Element& element, int index) const;

  std::vector<SelectorPart> parts_;
  int specificity_ = 0;
};

}  // namespace engine::uitk
