#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/uitk/element.h"
#include "engine/uitk/scroll_view.h"
#include "parent_area/membership_parent_choice.h"
#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/parent_language_pack_rows.h"
#include "parent_area/parent_view_kit.h"

// The Settings page's pop-up choosers: the language sheet, the choice sheet of an option row and
// the compact option menu under a pick button. At most one is open; a pick in a sheet moves the
// tick at once and applies a moment later, so the parent sees it land before the sheet goes.
class ParentChoosers {
 public:
  static constexpr float kConfirmSeconds = 0.22f;
  static constexpr float kPackRefreshSeconds = 0.1f;
  using Chosen = std::function<void(int option)>;
  using PackLookup = std::function<ParentLanguagePackRows::Pack(const std::string& option)>;

  explicit ParentChoosers(const ParentViewKit& kit) : kit_(kit) {}

  // Where the choosers open: over `root`, kept inside `safe`; set at every render.
  void Attach(engine::uitk::Element* root, engine::uitk::Element* safe,
              std::shared_ptr<MembershipParentSettingsBindings> bindings);

  void ShowLanguageSheet(const std::string& currentLanguage);
  void ShowChoiceSheet(const MembershipParentChoice& choice, int selected, Chosen chosen);
  void ShowOptionMenu(engine::uitk::Element& anchor, const std::vector<std::string>& options,
                      Chosen chosen, PackLookup packs, const MembershipParentChoice* owningChoice);
  // The languages as an option menu, for a host that anchors them under a button.
  void ShowLanguageDropdown(engine::uitk::Element& anchor);
  void CloseLanguageMenu();
  bool IsOpen() const { return layer_ != nullptr; }
  engine::uitk::Element* layer() const { return layer_; }
  engine::uitk::Element* menu() const { return menu_; }

  // Marks `row`, stops the backdrop taking input, and applies after a moment when the same
  // chooser is still open; with no row or nothing open it applies at once.
  void ConfirmChoice(engine::uitk::Element* list, engine::uitk::Element* row,
                     std::function<void()> apply);
  void PositionLanguageMenu(engine::uitk::Element& anchor, int count, float preferred,
                            float rowHeight);
  void RefreshPackRows() { packs_.Refresh(); }

  // The list's cells in the fewest columns that keep rows tall enough; redone as it resizes.
  static void UseChoiceGrid(engine::uitk::ScrollView& list, float rowMin, float columnMin,
                            float rowMax);
  static void LayoutChoiceGrid(engine::uitk::ScrollView& list, float rowMin, float columnMin,
                               float rowMax);

 private:
  bool Opening();
  engine::uitk::Element* Backdrop(const char* styleClass, const char* name);
  engine::uitk::Element* SheetCard(const std::string& title, ParentViewKit::Weight weight);
  engine::uitk::ScrollView* List(engine::uitk::Element& parent, const char* name);
  void StartPackRefresh();

  const ParentViewKit& kit_;
  std::shared_ptr<MembershipParentSettingsBindings> bindings_;
  engine::uitk::Element* root_ = nullptr;
  engine::uitk::Element* safe_ = nullptr;
  engine::uitk::Element* layer_ = nullptr;
  engine::uitk::Element* menu_ = nullptr;
  ParentLanguagePackRows packs_;
};
