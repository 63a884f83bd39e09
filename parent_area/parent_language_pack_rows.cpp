/*
 * Turns each voice pack's phase into the text and state of its button, and acts on a tap. PhaseOf
 * is the one place that asks a pack for its phase, and both Tapped and Refresh go through it, so a
 * tap is judged by the phase at that moment and not by the caption on show. The rows do not watch
 * the packs: Refresh has to be called again for a percentage to move.
 */
#include "parent_area/parent_language_pack_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/uitk/button.h"
#include "parent_area/parent_view_kit.h"

ParentLanguagePackRows::Pack ParentLanguagePackRows::PackFor(
    const MembershipParentSettingsBindings& bindings, const std::string& label) {
  for (const Pack& pack : bindings.LanguagePacks)
    if (pack && pack->Language == label) return pack;
  return nullptr;
}

MembershipLanguagePackPhase ParentLanguagePackRows::PhaseOf(
    const MembershipParentLanguagePack* pack) {
  if (!pack) return MembershipLanguagePackPhase::Ready;
  if (!pack->Phase) return MembershipLanguagePackPhase::Failed;
  try {
    return pack->Phase();
  } catch (const std::exception&) {
    return MembershipLanguagePackPhase::Failed;  // the app's failure shows as a retry
  }
}

std::string ParentLanguagePackRows::Caption(MembershipLanguagePackPhase phase, float progress) {
  switch (phase) {
    case MembershipLanguagePackPhase::Failed:
      return "Retry";
    case MembershipLanguagePackPhase::NeedsDownload:
      return "Download";
    case MembershipLanguagePackPhase::Downloading: {
      // NaN is caught first because clamp would let it through and converting it to an int is
      // undefined. A fraction of 0.426 gives 43%, and 1.7 is held to 100%.
      float fraction = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
      return std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f))) + "%";
    }
    case MembershipLanguagePackPhase::Ready:
      break;
  }
  return "";
}

std::string ParentLanguagePackRows::PackCaption(const MembershipParentLanguagePack& pack) {
  MembershipLanguagePackPhase phase = PhaseOf(&pack);
  float progress = 0;
  if (phase == MembershipLanguagePackPhase::Downloading && pack.Progress) {
    try {
      progress = pack.Progress();
    } catch (const std::exception&) {
      progress = 0;  // a failing progress reads as not started
    }
  }
  return Caption(phase, progress);
}

void ParentLanguagePackRows::Tapped(const Pack& pack, const std::function<void()>& choose) {
  // A null pack counts as Ready, so it goes straight to choose and the download branch needs no
  // null check.
  switch (PhaseOf(pack.get())) {
    case MembershipLanguagePackPhase::NeedsDownload:
    case MembershipLanguagePackPhase::Failed:
      try {
        if (pack->Download) pack->Download();
      } catch (const std::exception& e) {
        // The pack's phase tells the parent how it went; the row only refreshes.
        engine::Log::Warning(std::string("[Membership] voice pack download failed to start: ") +
                             e.what());
      }
      // Runs after a failed start as well, so the button shows whatever phase the pack now
      // reports.
      Refresh();
      break;
    case MembershipLanguagePackPhase::Ready:
      choose();
      break;
    case MembershipLanguagePackPhase::Downloading:
      break;
  }
}

// The row keeps its pack alive but holds the button as a bare pointer, so call Clear before the
// button is destroyed. Neither may be null, since Refresh dereferences both.
void ParentLanguagePackRows::Add(Pack pack, engine::uitk::Button* status) {
  rows_.emplace_back(std::move(pack), status);
}

void ParentLanguagePackRows::Refresh() {
  for (auto& [pack, status] : rows_) {
    std::string caption = PackCaption(*pack);
    if (status->text() != caption) status->SetText(caption);
    ParentViewKit::SetShown(*status, !caption.empty());
    status->EnableClass("jx-pack-busy",
                        PhaseOf(pack.get()) == MembershipLanguagePackPhase::Downloading);
  }
}
