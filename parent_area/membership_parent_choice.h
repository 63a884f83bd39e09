#pragma once

#include <functional>
#include <string>
#include <vector>

// An option row an app adds to the parent area's settings: one option out of several, addressed
// by the row's index and the option's index. The app keeps the row and may relabel it (after a
// language change) while the area holds it.
struct MembershipParentChoice {
  std::string Label;
  std::string Icon = "settings";
  std::vector<std::string> Options;
  // Unset reads as -1, no option picked.
  std::function<int()> Selected;
  std::function<void(int)> Select;
  // One explanatory line per option, in the order of Options; may be empty.
  std::vector<std::string> Descriptions;
};
