#include "membership/profiles/parent_profile_collection.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "engine/json/json_error.h"
#include "engine/json/record_mapping.h"
#include "engine/json/strict_reader.h"
#include "membership/cloudsave/playfab_app_cloud_save.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"

namespace {

constexpr std::size_t kMaxNameUnits = 80;
constexpr std::int32_t kMaxAge = 18;
constexpr std::int32_t kMaxAvatar = 4;

// How the list reads: absent keys keep these defaults, so a text without "schemaVersion" fails.
struct WireCollection {
  std::int32_t schemaVersion = -1;
  std::optional<std::vector<std::optional<ParentChildProfile>>> profiles;
  std::optional<std::vector<std::string>> importedApps;
  static constexpr auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("schemaVersion", &WireCollection::schemaVersion),
                      Field("profiles", &WireCollection::profiles),
                      Field("importedApps", &WireCollection::importedApps)};
  }
};

[[noreturn]] void Invalid() {
  throw MembershipException(MembershipCodes::kProfilesInvalid, 0);
}

// Hand-written matchers of the two whole-text patterns: every profile write checks forty of
// them, and the regular-expression engine alone cost more than the rest of the write.
bool IsLowerLetter(char c) {
  return c >= 'a' && c <= 'z';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "^[a-z][a-z0-9_]{0,39}$"
bool IsAppMarker(const std::string& text) {
  if (text.empty() || text.size() > 40 || !IsLowerLetter(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return IsLowerLetter(c) || IsDigit(c) || c == '_'; });
}

// "^profile_[a-f0-9]{32}$"
bool IsProfileId(const std::string& text) {
  constexpr std::string_view kPrefix = "profile_";
  if (text.size() != kPrefix.size() + 32 || !text.starts_with(kPrefix)) return false;
  return std::all_of(text.begin() + kPrefix.size(), text.end(),
                     [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool IsValidName(const std::string& name) {
  return !MembershipTextMeasure::IsBlank(name) &&
         MembershipTextMeasure::Utf16Units(MembershipTextMeasure::Trim(name)) <= kMaxNameUnits &&
         !MembershipTextMeasure::HasControlOrSurrogate(name);
}

bool IsValidProfile(const ParentChildProfile& profile) {
  return IsProfileId(profile.id) && IsValidName(profile.name) && profile.age >= 0 &&
         profile.age <= kMaxAge && (profile.hasAge || profile.age == 0) && profile.avatar >= 0 &&
         profile.avatar <= kMaxAvatar;
}

ParentProfileCollection FromWire(WireCollection wire) {
  ParentProfileCollection collection;
  collection.schemaVersion = wire.schemaVersion;
  if (!wire.profiles) Invalid();
  for (auto& profile : *wire.profiles) {
    if (!profile) Invalid();
    collection.profiles.push_back(std::move(*profile));
  }
  if (wire.importedApps) collection.importedApps = std::move(*wire.importedApps);
  return collection;
}

// Schema 1 had neither pictures nor a separate "has an age" flag.
void MigrateFromSchema1(ParentProfileCollection& collection) {
  for (auto& profile : collection.profiles) {
    profile.avatar = 0;
    profile.hasAge = profile.age > 0;
  }
  collection.schemaVersion = ParentProfileCollection::kCurrentVersion;
}

}  // namespace

void ParentProfileCollection::Validate(const ParentProfileCollection& value) {
  if (value.schemaVersion != kCurrentVersion || value.profiles.size() > kMaxProfiles ||
      value.importedApps.size() > kMaxImportedApps)
    Invalid();
  // Markers and ids share one set, so a marker can never pass for a child.
  std::set<std::string> seen;
  for (const auto& marker : value.importedApps)
    if (!IsAppMarker(marker) || !seen.insert(marker).second) Invalid();
  for (const auto& profile : value.profiles)
    if (!IsValidProfile(profile) || !seen.insert(profile.id).second) Invalid();
}

std::string ParentProfileCollection::ToJson() const {
  Validate(*this);
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["schemaVersion"] = schemaVersion;
  object["profiles"] = engine::json::WriteValue(profiles);
  object["importedApps"] = importedApps;
  // Whole numbers, texts and flags only, so the library's own compact form is the written one.
  try {
    return object.dump();
  } catch (const nlohmann::json::type_error&) {
    Invalid();  // a text that is not UTF-8
  }
}

ParentProfileCollection ParentProfileCollection::FromJson(const std::string& json) {
  PlayFabAppCloudSave::ValidateJson(json);
  WireCollection wire;
  try {
    // Other apps may keep nested keys of their own in the shared list; they are skipped at any
    // depth the reader takes, and the text's size bounds the work.
    wire = engine::json::ReadRecord<WireCollection>(engine::json::ParseStrict(json));
  } catch (const engine::json::JsonError&) {
    Invalid();
  }
  bool schema1WithProfiles = wire.schemaVersion == 1 && wire.profiles;
  if (wire.schemaVersion == 1 && !wire.profiles) Invalid();
  ParentProfileCollection collection = FromWire(std::move(wire));
  if (schema1WithProfiles) MigrateFromSchema1(collection);
  Validate(collection);
  return collection;
}
