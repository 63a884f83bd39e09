/*
 * Toggles the active state of the notice object, and does nothing while no notice is assigned.
 */
#include "app/anim/upcoming_release_control.h"

void UpcomingReleaseControl::EnabledUpcomingReleasePopUp() {
  if (upcomingReleaseNotes) upcomingReleaseNotes->SetActive(true);
}

void UpcomingReleaseControl::DisableUpcomingReleasePopUp() {
  if (upcomingReleaseNotes) upcomingReleaseNotes->SetActive(false);
}

void UpcomingReleaseControl::PlayNowButton(std::int32_t /*menuIndex*/) {
  DisableUpcomingReleasePopUp();
}
