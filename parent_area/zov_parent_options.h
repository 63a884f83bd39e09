#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parent_area/membership_parent_choice.h"

// The game's two option rows of the parent area (difficulty, clock mode) and the languages, in
// the game's current language. The rows are kept and relabelled in place after a language
// change, so the parent area shows the new texts at its next render.
class ZovParentOptions {
 public:
  static constexpr const char* kDifficultyKeys[5] = {
      "timegame_difficulty_beginner", "timegame_difficulty_easy", "timegame_difficulty_medium",
      "timegame_difficulty_hard", "timegame_difficulty_advanced"};

  ZovParentOptions();

  const std::shared_ptr<MembershipParentChoice>& difficulty() const { return difficulty_; }
  const std::shared_ptr<MembershipParentChoice>& clockMode() const { return clockMode_; }
  // The DisplayName of every catalog row, in catalog order.
  static const std::vector<std::string>& Languages();
  // The entry of Languages at the stored language, clamped to the list.
  static std::string CurrentLanguage();

  // Fills the option texts and the two labels from the current translations.
  void Refresh();

  // The game's translation, or `fallback` when it is missing, blank or the key itself.
  static std::string Translated(std::string_view key, std::string_view fallback);
  // Sentence case in English, French and Spanish; other languages as they are.
  static std::string Readable(std::string_view text);
  // Latin letters (ASCII and the accented ones of the Latin-1 and Latin Extended-A blocks).
  static std::string LowerLatin(std::string_view text);
  static std::string UpperFirstLatin(std::string_view text);

 private:
  std::shared_ptr<MembershipParentChoice> difficulty_;
  std::shared_ptr<MembershipParentChoice> clockMode_;
};
