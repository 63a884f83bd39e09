#pragma once

namespace membership_platform {

// Whether the app runs on Android: never in this desktop build, but the membership screens
// word and fit some things differently there, so tests can say it does.
bool OnAndroid();
void SetOnAndroidForTesting(bool android);

}  // namespace membership_platform
