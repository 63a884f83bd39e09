#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/task.h"

namespace engine {

enum class SystemLanguage {
  Unknown,
  English,
  French,
  German,
  Spanish,
  Japanese,
  ChineseSimplified,
  ChineseTraditional,
  Russian,
  Italian,
  Portuguese,
  Korean,
  Dutch,
};

// Facts about the app and the device it runs on, as the desktop build knows them.
class AppInfo {
 public:
  // Answers from the async loop whether the link was handed to a program that shows it.
  using UrlOpener = std::function<Task<bool>(const std::string& url)>;
  // An opener that knows its answer at once (a test's recording fake).
  using ImmediateUrlOpener = std::function<bool(const std::string& url)>;

  // From the locale: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG;
  // "C", "POSIX" and unset give Unknown.
  static SystemLanguage DeviceLanguage();
  // A locale name such as "pt_BR.UTF-8", "zh-Hant" or "de".
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // Makes DeviceLanguage answer this instead of the locale; nullopt or a reset undoes it.
  static void SetDeviceLanguageForTesting(std::optional<SystemLanguage> language);

  // The app's identifier (its store package name).
  static std::string Identifier();
  // The store that installed the app; empty on desktop unless set.
  static std::string InstallerPackage();
  static void SetInstallerPackage(std::string package);
  static std::string Version();
  // What a feedback mail says about the machine: "Desktop x86_64", "Linux 6.1.0".
  static std::string DeviceModel();
  static std::string OperatingSystem();

  // Opens a link in the desktop's browser or mail program; completes with false when refused or
  // failed (the reason is logged), never blocking a frame.
  static Task<bool> OpenURL(std::string_view url);
  // Replaces how links are opened (tests record them); an empty opener restores the desktop one.
  // Returns the previous opener.
  static UrlOpener SetUrlOpener(UrlOpener opener);
  static UrlOpener SetUrlOpener(ImmediateUrlOpener opener);

  // Whether the game may expect the internet: the probe's answer once the program installs one
  // (the machine's routes), else false until told otherwise, so tests never reach the network.
  static bool InternetReachable();
  // A fixed answer; it replaces any probe.
  static void SetInternetReachable(bool reachable);
  static void SetReachabilityProbe(std::function<bool()> probe);
};

}  // namespace engine
