#include "engine/platform/app_info.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/platform/desktop_link_opener.h"

namespace engine {
namespace {

constexpr char kIdentifier[] = "com.horlune.clocks";

struct State {
  std::optional<SystemLanguage> languageOverride;
  std::string installerPackage;
  std::function<bool()> reachable = [] { return false; };
  AppInfo::UrlOpener opener = DesktopLinkOpener();
};

State& Current() {
  static ProcessLocal<State> state;
  return *state;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

// Traditional Chinese is named by its script (Hant) or by the regions that write it.
bool IsTraditionalChinese(std::string_view rest) {
  std::string tags = Lowered(rest);
  std::size_t start = 0;
  while (start < tags.size()) {
    std::size_t end = tags.find_first_of("_-", start);
    if (end == std::string::npos) end = tags.size();
    std::string_view tag(tags.data() + start, end - start);
    if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo") return true;
    start = end + 1;
  }
  return false;
}

std::string FirstLocaleSetting() {
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view entries(list);
    std::string_view first = entries.substr(0, entries.find(':'));
    if (!first.empty()) return std::string(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

SystemLanguage AppInfo::LanguageFromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::size_t split = locale.find_first_of("_-");
  std::string language = Lowered(locale.substr(0, split));
  std::string_view rest = split == std::string_view::npos ? "" : locale.substr(split + 1);
  if (language == "zh") {
    return IsTraditionalChinese(rest) ? SystemLanguage::ChineseTraditional
                                      : SystemLanguage::ChineseSimplified;
  }
  static const std::pair<const char*, SystemLanguage> kLanguages[] = {
      {"en", SystemLanguage::English},  {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},   {"es", SystemLanguage::Spanish},
      {"ja", SystemLanguage::Japanese}, {"ru", SystemLanguage::Russian},
      {"it", SystemLanguage::Italian},  {"pt", SystemLanguage::Portuguese},
      {"ko", SystemLanguage::Korean},   {"nl", SystemLanguage::Dutch},
  };
  for (const auto& [code, value] : kLanguages) {
    if (language == code) return value;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage AppInfo::DeviceLanguage() {
  if (Current().languageOverride) return *Current().languageOverride;
  return LanguageFromLocale(FirstLocaleSetting());
}

void AppInfo::SetDeviceLanguageForTesting(std::optional<SystemLanguage> language) {
  Current().languageOverride = language;
}

std::string AppInfo::Identifier() {
  return kIdentifier;
}

std::string AppInfo::InstallerPackage() {
  return Current().installerPackage;
}

void AppInfo::SetInstallerPackage(std::string package) {
  Current().installerPackage = std::move(package);
}

std::string AppInfo::Version() {
  return HORLUNE_VERSION;
}

std::string AppInfo::DeviceModel() {
  utsname names{};
  if (uname(&names) != 0) return "Desktop";
  return std::string("Desktop ") + names.machine;
}

std::string AppInfo::OperatingSystem() {
  utsname names{};
  if (uname(&names) != 0) return "Linux";
  return std::string(names.sysname) + " " + names.release;
}

Task<bool> AppInfo::OpenURL(std::string_view url) {
  if (url.empty() || url.find('\0') != std::string_view::npos) {
    Log::Warning("AppInfo: refused to open an empty or malformed link");
    return FromResult(false);
  }
  return Current().opener(std::string(url));
}

AppInfo::UrlOpener AppInfo::SetUrlOpener(UrlOpener opener) {
  return std::exchange(Current().opener,
                       opener ? std::move(opener) : UrlOpener(DesktopLinkOpener()));
}

AppInfo::UrlOpener AppInfo::SetUrlOpener(ImmediateUrlOpener opener) {
  if (!opener) return SetUrlOpener(UrlOpener());
  return SetUrlOpener(UrlOpener(
      [opener = std::move(opener)](const std::string& url) { return FromResult(opener(url)); }));
}

bool AppInfo::InternetReachable() {
  return Current().reachable();
}

void AppInfo::SetInternetReachable(bool reachable) {
  Current().reachable = [reachable] { return reachable; };
}

void AppInfo::SetReachabilityProbe(std::function<bool()> probe) {
  if (probe) Current().reachable = std::move(probe);
}

}  // namespace engine
