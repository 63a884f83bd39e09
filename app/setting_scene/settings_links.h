#pragma once

#include <string_view>

// Where the settings screen's links lead: settings of this build. A desktop has no store app and
// no social-network apps, so every link is a web page that one tap opens.
struct SettingsLinks {
  static constexpr std::string_view kSupportEmail = "support@horlune.example";
  static constexpr std::string_view kFeedbackSubject = "Horlune Feedback";
  static constexpr std::string_view kGooglePlayRating =
      "https://play.google.com/store/apps/details?id=";
  static constexpr std::string_view kAmazonRating = "https://www.amazon.com/gp/mas/dl/android?p=";
  static constexpr std::string_view kFacebookWeb = "https://www.facebook.com/horlune";
  static constexpr std::string_view kTwitterWeb = "https://twitter.com/horlune";
};
