#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "membership/collection/membership_app_collection.h"

// The rules every collection document passes before use, the built-in collection, and the
// addresses and links the collection may lead to. Stateless but for the store flag.
class MembershipCollectionPolicy {
 public:
  // Whether store links go to the Android store; set by every MembershipCollectionRuntime::Ensure.
  static bool AndroidStore();
  static void SetAndroidStore(bool android);

  // The two apps of the built-in collection; every valid document lists both, with their store ids.
  static const std::array<std::string_view, 2> LaunchApps;
  // The maker's pages a membership screen may open besides the store pages of the collection.
  static constexpr char kTermsUrl[] = "https://pellmoor.example/terms";
  static constexpr char kPrivacyUrl[] = "https://pellmoor.example/privacy";
  static constexpr char kSupportUrl[] = "mailto:support@pellmoor.example";
  // The collection service: scheme and host of a secure origin. Tests point it at a local server.
  static std::string ServiceBase();
  static void SetServiceBaseForTesting(std::string base);
  static constexpr std::size_t kMinPngBytes = 33;
  static constexpr std::size_t kMaxPngBytes = 2097152;

  static MembershipAppCollection Bundled();
  static std::optional<std::string> CatalogTagline(std::string_view appId);
  static std::string ManifestUrlFor(bool android);
  static std::optional<std::string> IconUrl(const MembershipCollectionApp& app);
  static std::vector<MembershipCollectionApp> ForPlatform(
      const std::vector<MembershipCollectionApp>& apps, bool android);
  // The list a strip shows: the platform's apps, then the running app when it is missing.
  static std::vector<MembershipCollectionApp> WithCurrentApp(
      const std::vector<MembershipCollectionApp>& apps, std::string_view currentAppId);

  static bool Valid(const MembershipAppCollection& value);
  static bool ValidTagline(std::string_view value);
  static bool IsIconDigest(std::string_view text);
  static bool AllowsStoreUrl(const MembershipAppCollection& collection, std::string_view url);
  static bool AllowsExternalUrl(const MembershipAppCollection& collection, std::string_view url);
  static bool ValidPng(std::string_view bytes);

  // A document's text as a collection; none when it is not JSON of that shape.
  static std::optional<MembershipAppCollection> Parse(std::string_view text);
};
