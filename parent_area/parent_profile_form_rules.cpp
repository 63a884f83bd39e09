/*
 * Checks the form's texts and makes ids for new children. Check returns at once on a bad name or
 * age, so only a profile that passes both reaches the shared list's rules and the character test.
 */
#include "parent_area/parent_profile_form_rules.h"

#include "engine/platform/guid.h"
#include "membership/profiles/parent_profile_collection.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"

namespace {

bool OutsideBasicPlane(std::string_view text) {
  // NextCodePoint moves the position past the character it reads, which is why the loop has no
  // step of its own.
  for (std::size_t at = 0; at < text.size();)
    if (MembershipTextMeasure::NextCodePoint(text, at) >= 0x10000) return true;
  return false;
}

}  // namespace

ParentProfileFormRules::Outcome ParentProfileFormRules::Check(const ParentChildProfile& draft,
                                                              std::string_view nameText,
                                                              std::string_view ageText) {
  Outcome outcome{.message = {}, .profile = draft.Copy()};
  outcome.profile.name = MembershipTextMeasure::Trim(nameText);
  if (outcome.profile.name.empty()) {
    outcome.message = "Please enter a name or nickname.";
    return outcome;
  }
  std::string age = MembershipTextMeasure::Trim(ageText);
  int years = 0;
  if (!age.empty() && (!ParseAge(age, years) || years < 0 || years > 18)) {
    outcome.message = "Enter an age from 0 to 18, or leave it blank.";
    return outcome;
  }
  // A blank field and a typed 0 both give 0 years, and only hasAge tells them apart.
  outcome.profile.age = years;
  outcome.profile.hasAge = !age.empty();
  // Validate takes a whole list, so the profile goes into one by itself and the other children
  // play no part in the result.
  ParentProfileCollection alone;
  alone.profiles.push_back(outcome.profile);
  bool storable = true;
  try {
    ParentProfileCollection::Validate(alone);
  } catch (const MembershipException&) {
    storable = false;
  }
  // The list counts a character outside the basic plane as one code point; the form keeps to
  // what every app can store, one UTF-16 unit per character.
  if (!storable || OutsideBasicPlane(outcome.profile.name))
    outcome.message = "Please check the profile details and try again.";
  return outcome;
}

bool ParentProfileFormRules::ParseAge(std::string_view text, int& age) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Nine digits reach at most 999999999, which fits an int, so the loop cannot overflow. A lone
  // sign fails here, while "-3" parses and is left for Check to refuse by its range.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  age = negative ? -value : value;
  return true;
}

std::string ParentProfileFormRules::NewProfileId() {
  return "profile_" + engine::NewGuid().ToHex32();
}
