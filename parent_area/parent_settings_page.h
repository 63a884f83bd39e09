#pragma once

#include <cstdint>

// The page the parent area shows. FirstProfile and EditProfile are the two pages of the child
// profile form; a plain re-render never redraws them, so a form being typed into keeps its text.
enum class ParentSettingsPage : std::int32_t {
  Settings = 0,
  Profiles = 1,
  ParentAccount = 2,
  Help = 3,
  FirstProfile = 4,
  EditProfile = 5,
};

inline bool IsProfileFormPage(ParentSettingsPage page) {
  return page == ParentSettingsPage::FirstProfile || page == ParentSettingsPage::EditProfile;
}
