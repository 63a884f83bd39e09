#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

// Opens and closes the "coming soon" notice that some scene buttons point at.
class UpcomingReleaseControl : public engine::Component {
 public:
  // Scene setting: the notice object.
  engine::Ref<engine::GameObject> upcomingReleaseNotes;

  void EnabledUpcomingReleasePopUp();
  void DisableUpcomingReleasePopUp();
  // The notice's play button; every menu index just closes the notice.
  void PlayNowButton(std::int32_t menuIndex);
};
