#pragma once

#include <functional>
#include <string>

// An extra on/off row an app adds to the parent area's settings, addressed by its index.
struct MembershipParentSwitch {
  std::string Label;
  // A settings icon name; one the icon set does not know draws its default glyph.
  std::string Icon = "settings";
  // Unset reads as off.
  std::function<bool()> Enabled;
  // Unset makes the row inert.
  std::function<void(bool)> SetEnabled;
};
