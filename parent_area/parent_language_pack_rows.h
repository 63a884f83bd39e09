#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parent_area/membership_parent_language_pack.h"
#include "parent_area/membership_parent_settings_bindings.h"

namespace engine::uitk {
class Button;
}

// The voice-pack status buttons of an open sheet or menu: Download, the download's progress,
// Retry, or nothing once the pack is ready. A pack's own calls may fail; the rows never do.
class ParentLanguagePackRows {
 public:
  using Pack = std::shared_ptr<MembershipParentLanguagePack>;

  // The pack of a language label; none when the app has none for it.
  static Pack PackFor(const MembershipParentSettingsBindings& bindings, const std::string& label);
  // Ready without a pack; Failed when its call fails or is missing.
  static MembershipLanguagePackPhase PhaseOf(const MembershipParentLanguagePack* pack);
  static std::string PackCaption(const MembershipParentLanguagePack& pack);
  // "Retry", "Download", the rounded percentage, or nothing when ready.
  static std::string Caption(MembershipLanguagePackPhase phase, float progress);
  // Downloads a pack that needs it (and refreshes), chooses a ready one, ignores one on its way.
  void Tapped(const Pack& pack, const std::function<void()>& choose);

  void Add(Pack pack, engine::uitk::Button* status);
  void Clear() { rows_.clear(); }
  bool empty() const { return rows_.empty(); }
  // Each status button shows its pack's caption, hidden when there is none.
  void Refresh();

 private:
  std::vector<std::pair<Pack, engine::uitk::Button*>> rows_;
};
