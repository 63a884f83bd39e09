#pragma once

#include "engine/uitk/theme.h"

// The shared look of the membership screens, "PellmoorAccount/AccountTheme": the overlay uses it
// as it is, the account card and the parent area add their own sheets after it.
class MembershipAccountTheme {
 public:
  static constexpr const char* kResource = "PellmoorAccount/AccountTheme";

  // The theme with the sheet, or without it (logged) when the sheet is missing or unreadable, so
  // the screens still work on their inline styles.
  static engine::uitk::Theme Load();
};
