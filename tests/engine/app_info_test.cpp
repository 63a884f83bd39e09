#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/platform/app_info.h"
#include "support/log_capture.h"

namespace {

using engine::AppInfo;
using engine::SystemLanguage;

TEST(AppInfoTest, ReadsTheLanguageOfALocaleName) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"en_US.UTF-8", SystemLanguage::English},
      {"fr", SystemLanguage::French},
      {"de_AT.UTF-8@euro", SystemLanguage::German},
      {"es-MX", SystemLanguage::Spanish},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"RU_ru", SystemLanguage::Russian},
      {"it_IT", SystemLanguage::Italian},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"ko_KR", SystemLanguage::Korean},
      {"nl_BE", SystemLanguage::Dutch},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_Hant_TW", SystemLanguage::ChineseTraditional},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"sv_SE", SystemLanguage::Unknown},
      {"eng", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppInfo::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

class LocaleEnvTest : public ::testing::Test {
 protected:
  LocaleEnvTest() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~LocaleEnvTest() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      saved_[i] ? ::setenv(kNames[i], saved_[i]->c_str(), 1) : ::unsetenv(kNames[i]);
    }
    engine::ProcessState::ResetAll();
  }

  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvTest, TakesTheFirstLocaleSettingThatIsSet) {
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::Unknown);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::German);
  ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::Japanese);
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::Unknown);
  ::setenv("LANGUAGE", "", 1);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::Unknown);
  ::setenv("LANGUAGE", "zh_TW:en", 1);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::ChineseTraditional);
}

TEST_F(LocaleEnvTest, ATestLanguageHoldsUntilAReset) {
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  AppInfo::SetDeviceLanguageForTesting(SystemLanguage::Korean);
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::Korean);
  engine::ProcessState::ResetAll();
  EXPECT_EQ(AppInfo::DeviceLanguage(), SystemLanguage::French);
}

TEST(AppInfoTest, OpensLinksThroughTheOpenerAndRefusesEmptyOnes) {
  std::vector<std::string> opened;
  AppInfo::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  testing_support::LogCapture log;
  EXPECT_TRUE(AppInfo::OpenURL("mailto:help@example.org").Result());
  EXPECT_FALSE(AppInfo::OpenURL("").Result());
  EXPECT_FALSE(AppInfo::OpenURL(std::string("https://a\0b", 11)).Result());
  EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@example.org"});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  engine::ProcessState::ResetAll();
}

TEST(AppInfoTest, SettingsStartFromTheirDesktopValues) {
  engine::ProcessState::ResetAll();
  EXPECT_EQ(AppInfo::Identifier(), "com.horlune.clocks");
  EXPECT_EQ(AppInfo::InstallerPackage(), "");
  EXPECT_FALSE(AppInfo::InternetReachable());
  EXPECT_EQ(AppInfo::Version(), HORLUNE_VERSION);
  AppInfo::SetInstallerPackage("com.amazon.venezia");
  AppInfo::SetInternetReachable(true);
  EXPECT_EQ(AppInfo::InstallerPackage(), "com.amazon.venezia");
  EXPECT_TRUE(AppInfo::InternetReachable());
  engine::ProcessState::ResetAll();
  EXPECT_EQ(AppInfo::InstallerPackage(), "");
  EXPECT_FALSE(AppInfo::InternetReachable());
}

}  // namespace
