// The settings screen's links out of the game: rating, feedback mail and the social networks.
#include <string>
#include <utility>

#include "app/root/central_control.h"
#include "app/setting_scene/mail_link.h"
#include "app/setting_scene/settings_links.h"
#include "app/settings/main_settings.h"
#include "engine/async/fire_and_forget.h"
#include "engine/platform/app_info.h"

namespace {

// The opener logs why a link did not open; the settings screen has nothing to show for it.
void OpenLink(const std::string& url) {
  engine::FireAndForget(engine::AppInfo::OpenURL(url), "Settings: opening a link");
}

}  // namespace

void MainSettings::rateButton() {
  const CentralControl* root = CentralControl::Instance();
  const MarketplaceEnum store = root ? root->GetAndroidMarketplace() : MarketplaceEnum::UNSUPPORTED;
  switch (store) {
    case MarketplaceEnum::GOOGLE:
      OpenLink(std::string(SettingsLinks::kGooglePlayRating) + engine::AppInfo::Identifier());
      break;
    case MarketplaceEnum::AMAZON:
      OpenLink(std::string(SettingsLinks::kAmazonRating) + engine::AppInfo::Identifier());
      break;
    default:
      break;
  }
}

void MainSettings::sendEmail() {
  const std::string body =
      "\n\n\n\n\n\nApp name: Horlune\nApp Bundle ID: " + engine::AppInfo::Identifier() +
      "\nApp Version: " + engine::AppInfo::Version() +
      "\nDevice Model: " + engine::AppInfo::DeviceModel() +
      "\nDevice OS Version: " + engine::AppInfo::OperatingSystem();
  sendFeedback(SettingsLinks::kSupportEmail, SettingsLinks::kFeedbackSubject, body);
}

void MainSettings::sendFeedback(std::string_view email, std::string_view subject,
                                std::string_view body) {
  OpenLink(MailLink::Build(email, subject, body));
}

void MainSettings::OpenFacebook() {
  StartCoroutine(OpenSocial(std::string(SettingsLinks::kFacebookApp),
                            std::string(SettingsLinks::kFacebookWeb)));
}

void MainSettings::OpenTwitter() {
  StartCoroutine(
      OpenSocial(std::string(SettingsLinks::kTwitterApp), std::string(SettingsLinks::kTwitterWeb)));
}

void MainSettings::socialLink(std::string_view link) {
  OpenLink(std::string(link));
}

// The app link leaves the game when the network's app is there; otherwise the web page opens.
engine::Routine MainSettings::OpenSocial(std::string appLink, std::string webPage) {
  socialLink(appLink);
  co_await engine::WaitSeconds(1.0f);
  if (leftApp) {
    leftApp = false;
  } else {
    socialLink(webPage);
  }
}
