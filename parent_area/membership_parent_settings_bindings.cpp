/*
 * Sets the default links of an app's record and checks the record before the area relies on it.
 * Validate goes from the required functions through languages and voice packs to the links, and
 * throws at the first problem. IsSafeExternalUrl is the link test used there and again whenever
 * the area opens one of these links.
 */
#include "parent_area/membership_parent_settings_bindings.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>
#include <unordered_set>

#include "engine/net/url_parts.h"
#include "membership/collection/membership_collection_policy.h"

namespace {

// The maker's social pages: settings of this build, placeholders until the real ones are known.
// Its legal pages and mailbox are the collection policy's, which allows exactly those.
constexpr char kMakerFacebook[] = "https://www.facebook.com/pellmoor";
constexpr char kMakerInstagram[] = "https://www.instagram.com/pellmoor";

constexpr char kMissingBindings[] =
    "Parent settings requires app navigation, parent gate, audio, language and store bindings.";
constexpr char kBadLanguages[] = "Invalid language choices.";
constexpr char kBadPacks[] =
    "Invalid language packs: each needs Phase, Download and one distinct label from Languages.";
constexpr char kUnsafeLinks[] = "Parent settings requires safe external destinations.";

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// The scheme of an absolute address in lower case, or empty when text does not start with one.
std::string SchemeOf(std::string_view text) {
  auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return {};
  std::string scheme;
  for (unsigned char c : text.substr(0, colon)) {
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool IsPlainMailAddress(std::string_view value) {
  if (value.find('%') != std::string_view::npos) return false;
  static const std::regex address(R"(^mailto:[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$)");
  return std::regex_match(value.begin(), value.end(), address);
}

// An empty list passes. Labels are compared exactly, so "English" and "english" count as two.
void CheckLanguages(const std::vector<std::string>& languages) {
  std::unordered_set<std::string> seen;
  for (const auto& label : languages)
    if (IsBlank(label) || !seen.insert(label).second) throw std::invalid_argument(kBadLanguages);
}

void CheckPacks(const MembershipParentSettingsBindings& bindings) {
  std::unordered_set<std::string> used;
  for (const auto& pack : bindings.LanguagePacks) {
    // The order matters: the pointer is tested before it is used, and the label is marked as used
    // only after it was found in Languages. A second pack for the same label fails at the insert.
    bool valid = pack && pack->Phase && pack->Download &&
                 std::find(bindings.Languages.begin(), bindings.Languages.end(), pack->Language) !=
                     bindings.Languages.end() &&
                 used.insert(pack->Language).second;
    if (!valid) throw std::invalid_argument(kBadPacks);
  }
}

}  // namespace

MembershipParentSettingsBindings::MembershipParentSettingsBindings()
    : FacebookUrl(kMakerFacebook),
      InstagramUrl(kMakerInstagram),
      PrivacyUrl(MembershipCollectionPolicy::kPrivacyUrl),
      TermsUrl(MembershipCollectionPolicy::kTermsUrl),
      SupportUrl(MembershipCollectionPolicy::kSupportUrl) {}

void MembershipParentSettingsBindings::Validate() const {
  if (IsBlank(AppId) || IsBlank(AppName) || !SoundEnabled || !SetSoundEnabled || !Language ||
      !SetLanguage)
    throw std::invalid_argument(kMissingBindings);
  // Music may be left out entirely, but an app that reports its state must also let the parent
  // change it.
  if (MusicEnabled && !SetMusicEnabled) throw std::invalid_argument(kMissingBindings);
  if (!ConfirmParentAsync || !ShowSignIn || !OpenExternal || !ParentAreaVisibilityChanged)
    throw std::invalid_argument(kMissingBindings);
  CheckLanguages(Languages);
  CheckPacks(*this);
  for (const std::string* link :
       {&RateUrl, &FacebookUrl, &InstagramUrl, &PrivacyUrl, &TermsUrl, &SupportUrl})
    if (!IsSafeExternalUrl(*link)) throw std::invalid_argument(kUnsafeLinks);
}

bool MembershipParentSettingsBindings::IsSafeExternalUrl(std::string_view value) {
  if (IsBlank(value)) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  std::string scheme = SchemeOf(value);
  // Mail addresses are decided here and never reach the https test below, which would refuse them.
  if (scheme == "mailto") return IsPlainMailAddress(value);
  auto parts = engine::ParseAbsoluteUrl(value);
  if (!parts) return false;
  return parts->scheme == "https" && !parts->hasUserInfo;
}
