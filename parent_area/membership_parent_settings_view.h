#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/uitk/element.h"
#include "parent_area/i_parent_settings_view.h"
#include "parent_area/parent_choosers.h"
#include "parent_area/parent_confirmation_dialog.h"
#include "parent_area/parent_profile_form.h"
#include "parent_area/parent_view_kit.h"

namespace engine::uitk {
class Panel;
class ScrollView;
}  // namespace engine::uitk

// The drawing side of the parent area: one full-screen toolkit document with a header, one
// scrolling page or the child profile form, and the confirmation, sheets and menus over it. It
// draws the snapshot it is handed, rebuilding the page whole, and reports every tap as an
// action; the cards, sheets and the form are built by their own builders.
class MembershipParentSettingsView : public IParentSettingsView {
 public:
  static constexpr int kSortingOrder = 32766;
  static constexpr const char* kStyleSheet = "PellmoorSettings/Settings";
  static constexpr float ChoiceGap = 8;
  static constexpr float ChoiceRowMax = 96;
  static constexpr float LanguageRowMin = 46;
  static constexpr float LanguageColumnMin = 150;
  static constexpr float DescribedRowMin = 64;
  static constexpr float DescribedColumnMin = 200;

  MembershipParentSettingsView();

  // A hidden, unbuilt view on a new "PellmoorParentSettings" object under `parent`.
  static MembershipParentSettingsView* Create(
      engine::GameObject& parent, std::shared_ptr<MembershipParentSettingsBindings> bindings);

  // IParentSettingsView
  ParentSettingsPage Page() const override { return page_; }
  bool IsVisible() const override { return visible_; }
  void Present(const MembershipParentSettingsSnapshot& snapshot, ParentSettingsPage page) override;
  void UpdateSnapshot(const MembershipParentSettingsSnapshot& snapshot) override;
  void PresentProfile(const MembershipParentSettingsSnapshot& snapshot,
                      const std::optional<ParentChildProfile>& existing,
                      ProfileFormPage page) override;
  void PresentAccountRecovery(const MembershipParentSettingsSnapshot& snapshot) override;
  void Hide() override;
  void SetMessage(std::string_view text) override;
  void SetBusy(bool busy) override;
  void Confirm(const ParentSettingsConfirmation& confirmation) override;

  // The document's root; null before the view has its document.
  engine::uitk::Element* Root();
  engine::uitk::Panel* panel() const { return panel_; }
  const ParentChoosers& choosers() const { return choosers_; }
  const ParentProfileForm& form() const { return form_; }
  bool busy() const { return busy_; }

  // Component
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void Emit(const std::string& action, const std::string& argument);
  void BuildRoot();
  void Render();
  void RenderScrollingPage(engine::uitk::Element& safe);
  void RenderForm(engine::uitk::Element& safe);
  void RenderCatalog();
  void Fit();
  bool ScreenChanged() const;
  void OnKeyDown(engine::uitk::UiEvent& event);
  void OnLanguageChanged();
  void CloseOverlays();
  // What may be tapped under the overlays: disabled while busy or while a question is open.
  void ApplyInputState();

  std::shared_ptr<MembershipParentSettingsBindings> bindings_;
  MembershipParentSettingsSnapshot snapshot_;
  ParentSettingsPage page_ = ParentSettingsPage::Settings;
  bool visible_ = false;
  bool busy_ = false;
  engine::uitk::Panel* panel_ = nullptr;
  std::uint64_t builtGeneration_ = 0;
  engine::uitk::Element* safe_ = nullptr;
  engine::uitk::Element* body_ = nullptr;
  engine::uitk::Element* actions_ = nullptr;
  engine::uitk::Element* appTiles_ = nullptr;
  engine::uitk::Label* pageMessage_ = nullptr;
  std::shared_ptr<engine::Font> heavy_;
  ParentViewKit kit_;
  ParentChoosers choosers_;
  ParentConfirmationDialog confirmation_;
  ParentProfileForm form_;
  engine::Vec2 size_{};
  engine::Rect safeArea_{};
  float keyboardHeight_ = 0;
  engine::Connection languageChanged_;
  int collectionChanged_ = 0;
};
