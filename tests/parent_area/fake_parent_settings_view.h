#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "parent_area/i_parent_settings_view.h"

namespace parent_area_tests {

// A view that records what the controller asks of it and lets a test send actions and saves as
// the drawn view would: dropped while busy or without a handler.
class FakeParentSettingsView final : public IParentSettingsView {
 public:
  ParentSettingsPage page = ParentSettingsPage::Settings;
  bool visible = false;
  bool busy = false;
  bool profileNeedsSignIn = false;
  std::optional<MembershipParentSettingsSnapshot> snapshot;
  std::optional<ParentChildProfile> formProfile;
  std::vector<std::string> messages;
  std::optional<ParentSettingsConfirmation> confirmation;
  int presents = 0;
  int redraws = 0;

  ParentSettingsPage Page() const override { return page; }
  bool IsVisible() const override { return visible; }

  void Present(const MembershipParentSettingsSnapshot& given, ParentSettingsPage shown) override {
    snapshot = given;
    page = shown;
    visible = true;
    ++presents;
    ++redraws;
  }
  void UpdateSnapshot(const MembershipParentSettingsSnapshot& given) override {
    snapshot = given;
    if (visible && !IsProfileFormPage(page)) ++redraws;
  }
  void PresentProfile(const MembershipParentSettingsSnapshot& given,
                      const std::optional<ParentChildProfile>& existing,
                      ProfileFormPage form) override {
    profileNeedsSignIn = false;
    formProfile = existing;
    Present(given, form == ProfileFormPage::First ? ParentSettingsPage::FirstProfile
                                                  : ParentSettingsPage::EditProfile);
  }
  void PresentAccountRecovery(const MembershipParentSettingsSnapshot& given) override {
    profileNeedsSignIn = true;
    Present(given, ParentSettingsPage::FirstProfile);
  }
  void Hide() override {
    visible = false;
    confirmation.reset();
  }
  void SetMessage(std::string_view text) override { messages.emplace_back(text); }
  void SetBusy(bool value) override { busy = value; }
  void Confirm(const ParentSettingsConfirmation& asked) override { confirmation = asked; }

  // The last message line, empty when none was set or the last one cleared it.
  std::string Message() const { return messages.empty() ? std::string() : messages.back(); }

  // A tap as the view sends it.
  void Tap(const std::string& action, const std::string& argument = "") {
    if (!busy && ActionRequested) ActionRequested(action, argument);
  }
  // "Confirm" on the open question, with the word typed when it asks for one.
  void AcceptConfirmation(std::string_view typed = "") {
    ASSERT_TRUE(confirmation.has_value());
    auto asked = *confirmation;
    confirmation.reset();
    if (asked.Accepts(typed)) Tap(asked.action, asked.argument);
  }
  void Save(const ParentChildProfile& profile, bool creating) {
    if (!busy && ProfileSaveRequested) ProfileSaveRequested(profile, creating);
  }
};

}  // namespace parent_area_tests
