#pragma once

#include <functional>
#include <string>

#include "parent_area/membership_language_pack_phase.h"

// A downloadable voice pack for one of the app's languages.
struct MembershipParentLanguagePack {
  // The label of its language, one of the bindings' Languages; no two packs share one.
  std::string Language;
  // A failure of the call counts as Failed.
  std::function<MembershipLanguagePackPhase()> Phase;
  // The download's fraction done, 0 to 1 (the view clamps it).
  std::function<float()> Progress;
  // Starts or retries the download.
  std::function<void()> Download;
};
