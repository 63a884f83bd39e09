#pragma once

#include <string_view>

// Where the settings screen's links lead: settings of this build.
struct SettingsLinks {
  static constexpr std::string_view kSupportEmail = "support@horlune.example";
  static constexpr std::string_view kFeedbackSubject = "Horlune Feedback";
  static constexpr std::string_view kGooglePlayRating = "market://details?id=";
  static constexpr std::string_view kAmazonRating = "amzn://apps/android?p=";
  static constexpr std::string_view kFacebookApp = "fb://page/horlune";
  static constexpr std::string_view kFacebookWeb = "https://www.facebook.com/horlune";
  static constexpr std::string_view kTwitterApp = "twitter://user?screen_name=horlune";
  static constexpr std::string_view kTwitterWeb = "https://twitter.com/horlune";
};
