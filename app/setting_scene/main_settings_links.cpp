// The settings screen's links out of the game: rating, feedback mail and the social networks.
#include <string>
#include <string_view>
#include <utility>

#include "app/root/central_control.h"
#include "app/setting_scene/mail_link.h"
#include "app/setting_scene/settings_links.h"
#include "app/settings/main_settings.h"
#include "engine/async/fire_and_forget.h"
#include "engine/platform/app_info.h"
#include "services/language/language_setting.h"

namespace {

// The opener logs why a link did not open; the adult is told that it did not.
engine::Task<void> OpenTelling(engine::Ref<MainSettings> screen, std::string url) {
  if (co_await engine::AppInfo::OpenURL(url)) co_return;
  if (screen) screen->DisplayErrorPanel(LanguageSetting::getTranslate("setting_link_failed"));
}

}  // namespace

void MainSettings::OpenLink(const std::string& url) {
  engine::FireAndForget(OpenTelling(engine::Ref<MainSettings>(this), url),
                        "Settings: opening a link");
}

// The store's web page: a desktop has no store app to open, whichever store the game came from.
void MainSettings::rateButton() {
  const CentralControl* root = CentralControl::Instance();
  const MarketplaceEnum store = root ? root->GetAndroidMarketplace() : MarketplaceEnum::UNSUPPORTED;
  const std::string_view page = store == MarketplaceEnum::AMAZON ? SettingsLinks::kAmazonRating
                                                                 : SettingsLinks::kGooglePlayRating;
  OpenLink(std::string(page) + engine::AppInfo::Identifier());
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
  socialLink(SettingsLinks::kFacebookWeb);
}

void MainSettings::OpenTwitter() {
  socialLink(SettingsLinks::kTwitterWeb);
}

void MainSettings::socialLink(std::string_view link) {
  OpenLink(std::string(link));
}
