#pragma once

#include <functional>

#include "engine/uitk/element.h"
#include "parent_area/parent_settings_confirmation.h"
#include "parent_area/parent_view_kit.h"

// The question over the page before a destructive step: a title, a text, an optional word the
// parent types, Cancel and Confirm.
class ParentConfirmationDialog {
 public:
  explicit ParentConfirmationDialog(const ParentViewKit& kit) : kit_(kit) {}

  // Opens over `root`, replacing an earlier question; `changed` runs after it opens and closes.
  void Open(engine::uitk::Element& root, const ParentSettingsConfirmation& confirmation,
            std::function<void()> changed);
  void Close();
  bool IsOpen() const { return layer_ != nullptr; }
  engine::uitk::Element* layer() const { return layer_; }

 private:
  const ParentViewKit& kit_;
  engine::uitk::Element* layer_ = nullptr;
  std::function<void()> changed_;
};
