/*
 * Pins down the rules a parent area's set-up must meet before it is used: which links count as
 * safe, which bindings are required, and in what order Validate reports problems. Most tests are
 * tables: a case names an input or a change to complete bindings, and one shared test body
 * compares the outcome. The rest check the defaults of new bindings and snapshots and when a typed
 * word confirms a question.
 */
#include "parent_area/membership_parent_settings_bindings.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "parent_area/membership_parent_settings_snapshot.h"
#include "parent_area/parent_settings_confirmation.h"
#include "valid_bindings.h"

namespace {

using parent_area_tests::ValidBindings;

// These texts are compared in full with the exception's message, so a change of wording in
// Validate has to be repeated here.
constexpr char kMissing[] =
    "Parent settings requires app navigation, parent gate, audio, language and store bindings.";
constexpr char kLanguages[] = "Invalid language choices.";
constexpr char kPacks[] =
    "Invalid language packs: each needs Phase, Download and one distinct label from Languages.";
constexpr char kLinks[] = "Parent settings requires safe external destinations.";

struct UrlCase {
  const char* url;
  bool safe;
};

// GoogleTest finds this by argument type and uses it to show the case in its output instead of the
// raw bytes of the struct.
void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << "\"" << c.url << "\"";
}

class SafeUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(SafeUrlTest, OnlyPlainHttpsAndPlainMailAddressesPass) {
  EXPECT_EQ(MembershipParentSettingsBindings::IsSafeExternalUrl(GetParam().url), GetParam().safe)
      << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Links, SafeUrlTest,
    testing::Values(
        UrlCase{"https://www.example.org/page?x=1#top", true},
        UrlCase{"HTTPS://www.example.org/", true},
        UrlCase{"https://www.example.org/%20space", true},
        UrlCase{"http://www.example.org/", false}, UrlCase{"https://u@h.example/", false},
        UrlCase{"https://user:pw@h.example/", false}, UrlCase{"https://@h.example/", false},
        UrlCase{"mailto:help.desk+kids@mail.example.org", true},
        UrlCase{"mailto:help@example.org?subject=Hi", false},
        UrlCase{"mailto:help%40example.org", false}, UrlCase{"mailto:help@example", false},
        UrlCase{"mailto:help@example.c", false}, UrlCase{"MAILTO:help@example.org", false},
        UrlCase{"https://www.example.org/\npage", false},
        UrlCase{"https://www.example.org/\r", false}, UrlCase{"mailto:help@example.org\n", false},
        UrlCase{"ftp://files.example.org/", false}, UrlCase{"market://details?id=horlune", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"www.example.org", false},
        UrlCase{"https://", false}, UrlCase{"", false}, UrlCase{"   ", false}));

// Turns the outcome into text so that passing and failing cases share one comparison. Only
// invalid_argument is caught; another exception type escapes and fails the test.
std::string ValidateMessage(const MembershipParentSettingsBindings& bindings) {
  try {
    bindings.Validate();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "valid";
}

struct ValidateCase {
  const char* what;
  // Applied to complete bindings, so a case spells out only what differs from a valid set.
  std::function<void(MembershipParentSettingsBindings&)> change;
  const char* message;
};

void PrintTo(const ValidateCase& c, std::ostream* os) {
  *os << c.what;
}

class ValidateTest : public testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateTest, FirstFailingCheckGivesItsMessage) {
  // Made anew for each case, so changes don't carry over to the next.
  auto bindings = ValidBindings();
  GetParam().change(*bindings);
  EXPECT_EQ(ValidateMessage(*bindings), GetParam().message) << GetParam().what;
}

// A pack that is complete on its own; cases then break one part of it or pair it with the wrong
// languages.
auto Pack(std::string language) {
  auto pack = std::make_shared<MembershipParentLanguagePack>();
  pack->Language = std::move(language);
  pack->Phase = [] { return MembershipLanguagePackPhase::NeedsDownload; };
  pack->Download = [] {};
  return pack;
}

// The required bindings come first, then languages, packs and links. Music is the one uneven pair:
// a getter without a setter is refused, while a setter without a getter is valid.
INSTANTIATE_TEST_SUITE_P(
    Checks, ValidateTest,
    testing::Values(
        ValidateCase{"complete", [](auto&) {}, "valid"},
        ValidateCase{"blank app id", [](auto& b) { b.AppId = " \t"; }, kMissing},
        ValidateCase{"no app name", [](auto& b) { b.AppName.clear(); }, kMissing},
        ValidateCase{"no sound getter", [](auto& b) { b.SoundEnabled = nullptr; }, kMissing},
        ValidateCase{"no sound setter", [](auto& b) { b.SetSoundEnabled = nullptr; }, kMissing},
        ValidateCase{"no language getter", [](auto& b) { b.Language = nullptr; }, kMissing},
        ValidateCase{"no language setter", [](auto& b) { b.SetLanguage = nullptr; }, kMissing},
        ValidateCase{"music getter without setter",
                     [](auto& b) { b.MusicEnabled = [] { return true; }; }, kMissing},
        ValidateCase{"music setter without getter",
                     [](auto& b) { b.SetMusicEnabled = [](bool) {}; }, "valid"},
        ValidateCase{"no gate", [](auto& b) { b.ConfirmParentAsync = nullptr; }, kMissing},
        ValidateCase{"no sign-in", [](auto& b) { b.ShowSignIn = nullptr; }, kMissing},
        ValidateCase{"no link opener", [](auto& b) { b.OpenExternal = nullptr; }, kMissing},
        ValidateCase{"no visibility notice",
                     [](auto& b) { b.ParentAreaVisibilityChanged = nullptr; }, kMissing},
        ValidateCase{"blank language",
                     [](auto& b) {
                       // A label made only of spaces counts as blank, just as the app id of a
                       // space and a tab does above.
                       b.Languages = {"English", " "};
                     },
                     kLanguages},
        ValidateCase{"duplicate language",
                     [](auto& b) {
                       // The two equal labels are not neighbours, so comparing each label only
                       // with the one before it would miss them.
                       b.Languages = {"English", "Deutsch", "English"};
                     },
                     kLanguages},
        ValidateCase{"languages differing in case only",
                     [](auto& b) {
                       // Labels are compared exactly, so these count as two languages.
                       b.Languages = {"English", "english"};
                     },
                     "valid"},
        ValidateCase{"pack for an unknown language",
                     [](auto& b) {
                       b.Languages = {"English"};
                       // The pack is complete; it is refused only because its label isn't among
                       // the languages.
                       b.LanguagePacks = {Pack("Deutsch")};
                     },
                     kPacks},
        ValidateCase{"two packs for one language",
                     [](auto& b) {
                       b.Languages = {"English", "Deutsch"};
                       // Both packs are complete and their language is listed, so the repeated
                       // label alone is at fault.
                       b.LanguagePacks = {Pack("Deutsch"), Pack("Deutsch")};
                     },
                     kPacks},
        ValidateCase{"pack without download",
                     [](auto& b) {
                       b.Languages = {"Deutsch"};
                       b.LanguagePacks = {Pack("Deutsch")};
                       // The language is listed and the phase is present, which leaves the empty
                       // callback as the only reason to refuse.
                       b.LanguagePacks[0]->Download = nullptr;
                     },
                     kPacks},
        ValidateCase{"pack without phase",
                     [](auto& b) {
                       b.Languages = {"Deutsch"};
                       b.LanguagePacks = {Pack("Deutsch")};
                       b.LanguagePacks[0]->Phase = nullptr;
                     },
                     kPacks},
        ValidateCase{"empty pack row",
                     [](auto& b) {
                       b.Languages = {"Deutsch"};
                       // A null row must give the ordinary pack message, so it has to be checked
                       // before its members are read.
                       b.LanguagePacks = {nullptr};
                     },
                     kPacks},
        ValidateCase{"one pack per language",
                     [](auto& b) {
                       b.Languages = {"English", "Deutsch"};
                       // The packs stand in the opposite order to the languages: they are matched
                       // by label, not by position.
                       b.LanguagePacks = {Pack("Deutsch"), Pack("English")};
                     },
                     "valid"},
        ValidateCase{"rate link never set", [](auto& b) { b.RateUrl.clear(); }, kLinks},
        ValidateCase{"rate link in a store scheme",
                     [](auto& b) { b.RateUrl = "market://details?id=horlune"; }, kLinks},
        ValidateCase{"support mail with a subject",
                     [](auto& b) { b.SupportUrl = "mailto:a@b.example?subject=x"; }, kLinks},
        ValidateCase{"terms over http", [](auto& b) { b.TermsUrl = "http://t.example/"; }, kLinks},
        // The order of the checks: a missing binding is reported before bad languages and links.
        ValidateCase{"missing binding and bad links",
                     [](auto& b) {
                       // Three checks would fail here, and the missing sign-in has to be the one
                       // reported.
                       b.ShowSignIn = nullptr;
                       b.Languages = {"x", "x"};
                       b.RateUrl.clear();
                     },
                     kMissing},
        ValidateCase{"bad languages and bad packs",
                     [](auto& b) {
                       // The empty label breaks the language check, and the pack below names a
                       // language that isn't listed; the language message wins.
                       b.Languages = {""};
                       b.LanguagePacks = {Pack("Deutsch")};
                     },
                     kLanguages},
        ValidateCase{"bad packs and bad links",
                     [](auto& b) {
                       // The languages stay as ValidBindings gives them, and the pack doesn't fit
                       // them. The cleared rating link would fail too, but links are checked
                       // later.
                       b.LanguagePacks = {Pack("Deutsch")};
                       b.RateUrl.clear();
                     },
                     kPacks}));

// An app that sets no rating link of its own is refused by Validate, as the "rate link never set"
// case shows; the other links are usable from the start.
TEST(ParentSettingsBindingsTest, ConstructorGivesSafeMakerLinksButNoRatingPage) {
  MembershipParentSettingsBindings bindings;
  EXPECT_TRUE(bindings.RateUrl.empty());
  for (const auto& link : {bindings.FacebookUrl, bindings.InstagramUrl, bindings.PrivacyUrl,
                           bindings.TermsUrl, bindings.SupportUrl})
    EXPECT_TRUE(MembershipParentSettingsBindings::IsSafeExternalUrl(link)) << link;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(bindings.SupportUrl.rfind("mailto:", 0), 0u);
}

TEST(ParentSettingsSnapshotTest, NewSnapshotShowsMusicAndHoldsNothingElse) {
  MembershipParentSettingsSnapshot snapshot;
  EXPECT_TRUE(snapshot.ShowMusic);
  // Joined with "or", so a single flag that starts as true fails the line.
  EXPECT_FALSE(snapshot.SignedIn || snapshot.SoundEnabled || snapshot.MusicEnabled ||
               snapshot.ProfilesLoaded || snapshot.CanResend || snapshot.ResendCoolingDown);
  EXPECT_TRUE(snapshot.Switches.empty() && snapshot.Choices.empty() && snapshot.Profiles.empty());
  EXPECT_TRUE(snapshot.Email.empty() && snapshot.Language.empty());
  // Unknown rather than Unverified: a new snapshot claims nothing about the address.
  EXPECT_EQ(snapshot.Verification, MembershipEmailVerification::Unknown);
  EXPECT_FALSE(snapshot.Selected.has_value());
}

struct TypedCase {
  const char* typed;
  bool accepted;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << "\"" << c.typed << "\"";
}

class TypedWordTest : public testing::TestWithParam<TypedCase> {};

// The typed text is trimmed at both ends and compared without regard to case, but must otherwise
// be the whole word.
TEST_P(TypedWordTest, TrimmedWordInAnyCaseConfirms) {
  ParentSettingsConfirmation confirmation{
      .title = "t", .text = "x", .action = "confirm-x", .argument = "", .typedWord = "DELETE"};
  EXPECT_EQ(confirmation.Accepts(GetParam().typed), GetParam().accepted) << GetParam().typed;
}

// " delete " loses its outer spaces and matches DELETE, while "DE LETE" keeps its inner space and
// doesn't. Tabs and line breaks are trimmed as well. An empty entry is refused when a word is
// asked for.
INSTANTIATE_TEST_SUITE_P(Words, TypedWordTest,
                         testing::Values(TypedCase{"DELETE", true}, TypedCase{" delete ", true},
                                         TypedCase{"\tDeLeTe\n", true}, TypedCase{"DELET", false},
                                         TypedCase{"DELETE!", false}, TypedCase{"DE LETE", false},
                                         TypedCase{"", false}));

TEST(ParentSettingsConfirmationTest, WithoutTypedWordConfirmIsAlwaysEnabled) {
  // typedWord is left at its default, so no word is asked for and whatever was typed is ignored,
  // an empty entry included.
  ParentSettingsConfirmation confirmation{.title = "t", .text = "x", .action = "confirm-x"};
  EXPECT_TRUE(confirmation.Accepts(""));
  EXPECT_TRUE(confirmation.Accepts("anything"));
}

}  // namespace
