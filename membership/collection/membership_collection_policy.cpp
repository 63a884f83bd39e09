/*
 * Decides which collections, icons and links are acceptable, and supplies the built-in collection
 * and the list shown on each platform. Parse turns text into a collection, and Valid judges its
 * contents as a separate step. Store links and the shown list follow the AndroidStore setting, and
 * download addresses follow the service base, so a change to either setting affects later calls at
 * once.
 */
#include "membership/collection/membership_collection_policy.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/core/process_local.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "membership/accounts/membership_app_catalog.h"
#include "membership/collection/collection_text_rules.h"

namespace {

// Views of string literals, which lets the table be constexpr; Bundled copies them into owned
// strings.
struct CollectionApp {
  std::string_view id;
  std::string_view name;
  std::string_view storeId;
  std::string_view iconSha256;
};

// Build settings: the two apps every collection starts from.
constexpr CollectionApp kLaunchApps[] = {
    {.id = "wordmeadow",
     .name = "Word Meadow",
     .storeId = "1650000001",
     .iconSha256 = "5d7f0c4e2a9b18f36e1d0a7c4b2e9f8d3c6a1b0e7f4d2c9a8b5e3f1d0c7a6b42"},
    {.id = "numberharbor",
     .name = "Number Harbor",
     .storeId = "1650000002",
     .iconSha256 = "a3c9e1f7b5d2084e6c1a9f3b7d5e2c0a8f6b4d1e9c7a5f3b2d0e8c6a4f1b9d37"},
};

// A launch app's text also goes into Bundled, so it has to satisfy IsTagline for Valid to accept
// that collection.
struct Tagline {
  std::string_view appId;
  std::string_view text;
};

// One row per app of the maker's table, keyed by its id in lower case.
constexpr Tagline kTaglines[] = {
    {.appId = "wordmeadow", .text = "First words and letter sounds"},
    {.appId = "numberharbor", .text = "Counting, adding and taking away"},
    {.appId = "shapegarden", .text = "Shapes, patterns and puzzles"},
    {.appId = "lettertrail", .text = "Trace letters step by step"},
    {.appId = "colorcanvas", .text = "Paint, mix and name colours"},
    {.appId = "horlune", .text = "Interactive clocks, 5 difficulty levels"},
    {.appId = "musicmoss", .text = "Rhythm, notes and first songs"},
    {.appId = "storylantern", .text = "Picture stories read aloud"},
};

constexpr char kServiceBase[] = "https://apps.pellmoor.example";
constexpr char kAppleStorePage[] = "https://apps.apple.com/app/id";
constexpr char kGooglePlayPage[] = "https://play.google.com/store/apps/details?id=";
constexpr unsigned char kPngStart[16] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                         0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};

bool& AndroidStoreFlag() {
  static engine::ProcessLocal<bool> android;
  return *android;
}

// Starts as kServiceBase. The reference lets the getter and the testing setter work on the same
// string.
std::string& ServiceBaseSetting() {
  static engine::ProcessLocal<std::string> base([] { return std::string(kServiceBase); });
  return *base;
}

// The bytes 00 00 02 00 give 512. The caller must make sure four bytes exist from at. Without the
// cast, a byte of 0x80 or more would be sign-extended where char is signed and spoil the higher
// bits.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A row without an Android package counts as no row, so callers may dereference AndroidPackage on
// a non-null result.
const MembershipCatalogApp* AndroidRow(std::string_view appId) {
  const MembershipCatalogApp* row = MembershipAppCatalog::Find(appId);
  return row && row->AndroidPackage() ? row : nullptr;
}

bool ValidEntry(const MembershipCollectionApp& app) {
  return collection_text_rules::IsAppId(app.id) && collection_text_rules::IsAppName(app.name) &&
         collection_text_rules::IsStoreId(app.storeId) &&
         collection_text_rules::IsSha256Hex(app.iconSha256) &&
         collection_text_rules::IsTagline(app.tagline) && !app.CurrentAppStandIn;
}

// Only id and storeId must match, in any position. A published document may therefore give a
// launch app a new name, icon or tagline, but may not drop it or change its store id.
bool ListsLaunchApps(const MembershipAppCollection& value) {
  return std::all_of(std::begin(kLaunchApps), std::end(kLaunchApps), [&](const CollectionApp& l) {
    return std::any_of(value.apps.begin(), value.apps.end(), [&](const MembershipCollectionApp& a) {
      return a.id == l.id && a.storeId == l.storeId;
    });
  });
}

}  // namespace

// Picks the first two rows by index, so a third row in kLaunchApps would not appear here by
// itself.
const std::array<std::string_view, 2> MembershipCollectionPolicy::LaunchApps = {kLaunchApps[0].id,
                                                                                kLaunchApps[1].id};

std::string MembershipCollectionPolicy::ServiceBase() {
  return ServiceBaseSetting();
}

void MembershipCollectionPolicy::SetServiceBaseForTesting(std::string base) {
  ServiceBaseSetting() = std::move(base);
}

bool MembershipCollectionPolicy::AndroidStore() {
  return AndroidStoreFlag();
}

void MembershipCollectionPolicy::SetAndroidStore(bool android) {
  AndroidStoreFlag() = android;
}

MembershipAppCollection MembershipCollectionPolicy::Bundled() {
  // Revision 1 is the lowest that Valid accepts.
  MembershipAppCollection bundled{.schemaVersion = 1, .revision = 1, .apps = {}};
  for (const CollectionApp& app : kLaunchApps) {
    bundled.apps.push_back({.id = std::string(app.id),
                            .name = std::string(app.name),
                            .storeId = std::string(app.storeId),
                            .iconSha256 = std::string(app.iconSha256),
                            .tagline = CatalogTagline(app.id).value_or(""),
                            .CurrentAppStandIn = false});
  }
  return bundled;
}

std::optional<std::string> MembershipCollectionPolicy::CatalogTagline(std::string_view appId) {
  // Only the argument is lowered: "WordMeadow" finds "wordmeadow", but a table row with a capital
  // letter would never match.
  const std::string key = collection_text_rules::AsciiLower(appId);
  for (const Tagline& row : kTaglines) {
    if (row.appId == key) return std::string(row.text);
  }
  return std::nullopt;
}

// The platform comes from the argument and not from the AndroidStore setting.
std::string MembershipCollectionPolicy::ManifestUrlFor(bool android) {
  return ServiceBase() + (android ? "/v1/collection.android.json" : "/v1/collection.json");
}

std::optional<std::string> MembershipCollectionPolicy::IconUrl(const MembershipCollectionApp& app) {
  if (!IsIconDigest(app.iconSha256)) return std::nullopt;
  return ServiceBase() + "/v1/icons/" + app.iconSha256 + ".png";
}

// The App Store link is built from storeId. The Google Play link ignores it and needs the package
// from the app's catalog row, so an app without one has no link there.
std::optional<std::string> MembershipCollectionApp::StoreUrl() const {
  if (!MembershipCollectionPolicy::AndroidStore()) return kAppleStorePage + storeId;
  const MembershipCatalogApp* row = AndroidRow(id);
  if (!row) return std::nullopt;
  return kGooglePlayPage + *row->AndroidPackage();
}

std::vector<MembershipCollectionApp> MembershipCollectionPolicy::ForPlatform(
    const std::vector<MembershipCollectionApp>& apps, bool android) {
  // Without Android the list passes unfiltered; with it, apps lacking an Android package drop out
  // and the rest keep their order.
  if (!android) return apps;
  std::vector<MembershipCollectionApp> available;
  std::copy_if(apps.begin(), apps.end(), std::back_inserter(available),
               [](const MembershipCollectionApp& app) { return AndroidRow(app.id) != nullptr; });
  return available;
}

std::vector<MembershipCollectionApp> MembershipCollectionPolicy::WithCurrentApp(
    const std::vector<MembershipCollectionApp>& apps, std::string_view currentAppId) {
  std::vector<MembershipCollectionApp> shown = ForPlatform(apps, AndroidStore());
  if (currentAppId.empty()) return shown;
  const std::string current = collection_text_rules::AsciiLower(currentAppId);
  for (const MembershipCollectionApp& app : shown) {
    if (collection_text_rules::AsciiLower(app.id) == current) return shown;
  }
  const MembershipCatalogApp* row = MembershipAppCatalog::Find(currentAppId);
  if (!row) return shown;
  // Goes last in the list. With its flag set and its digest empty, this entry would fail
  // ValidEntry, so the result is for display and must not go back through Valid.
  shown.push_back({.id = collection_text_rules::AsciiLower(row->Id()),
                   .name = row->Name(),
                   .storeId = row->StoreId(),
                   .iconSha256 = "",
                   .tagline = CatalogTagline(row->Id()).value_or(""),
                   .CurrentAppStandIn = true});
  return shown;
}

bool MembershipCollectionPolicy::Valid(const MembershipAppCollection& value) {
  if (value.schemaVersion != 1 || value.revision <= 0) return false;
  if (value.apps.size() < 2 || value.apps.size() > 24) return false;
  // The sets hold views into value's own strings, which stay put for the length of the call.
  std::set<std::string_view> ids;
  std::set<std::string_view> storeIds;
  for (const MembershipCollectionApp& app : value.apps) {
    if (!ValidEntry(app)) return false;
    // insert reports false for a value already present, so two entries with different ids but the
    // same store id also fail the whole collection.
    if (!ids.insert(app.id).second || !storeIds.insert(app.storeId).second) return false;
  }
  return ListsLaunchApps(value);
}

bool MembershipCollectionPolicy::ValidTagline(std::string_view value) {
  return collection_text_rules::IsTagline(value);
}

bool MembershipCollectionPolicy::IsIconDigest(std::string_view text) {
  return collection_text_rules::IsSha256Hex(text);
}

bool MembershipCollectionPolicy::AllowsStoreUrl(const MembershipAppCollection& collection,
                                                std::string_view url) {
  // The collection is validated on each call, so an invalid one allows no store link whatever it
  // lists.
  if (url.empty() || !Valid(collection)) return false;
  // The match is exact, and an app without a store page compares unequal to any url.
  return std::any_of(collection.apps.begin(), collection.apps.end(),
                     [&](const MembershipCollectionApp& app) { return app.StoreUrl() == url; });
}

bool MembershipCollectionPolicy::AllowsExternalUrl(const MembershipAppCollection& collection,
                                                   std::string_view url) {
  // The three fixed pages do not depend on the collection and stay allowed when it is invalid.
  return AllowsStoreUrl(collection, url) || url == kTermsUrl || url == kPrivacyUrl ||
         url == kSupportUrl;
}

bool MembershipCollectionPolicy::ValidPng(std::string_view bytes) {
  // The size test must stay first: the reads below reach byte 23, so kMinPngBytes has to be at
  // least 24.
  if (bytes.size() < kMinPngBytes || bytes.size() > kMaxPngBytes) return false;
  // Both sides are compared as unsigned, since a first byte of 0x89 would be negative in a signed
  // char and never match.
  if (!std::equal(std::begin(kPngStart), std::end(kPngStart), bytes.begin(),
                  [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
    return false;
  }
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  // Icons are square, with both limits included: 512 by 512 passes, while 512 by 256 and 16 by 16
  // do not.
  return width == height && width >= 32 && width <= 1024;
}

std::optional<MembershipAppCollection> MembershipCollectionPolicy::Parse(std::string_view text) {
  try {
    // Success means only that the text has the form of a collection; launch apps, duplicates and
    // text shapes are left to Valid.
    return engine::json::ReadRecord<MembershipAppCollection>(engine::json::ParseStrict(text, 8));
  } catch (const engine::json::JsonError&) {
    return std::nullopt;  // not a collection: the caller keeps the one it has
  }
}
