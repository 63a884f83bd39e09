#include "membership/shared_ui/membership_account_theme.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/log_text.h"

engine::uitk::Theme MembershipAccountTheme::Load() {
  engine::uitk::Theme theme;
  try {
    theme.Add(engine::uitk::StyleSheet::Load(kResource));
  } catch (const engine::uitk::StyleSheetError& error) {
    engine::Log::Warning(std::string("[Membership] account theme left out: ") +
                         engine::LogSafe(error.what()));
  }
  return theme;
}
