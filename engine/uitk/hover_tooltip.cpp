#include "engine/uitk/hover_tooltip.h"

#include "engine/uitk/panel.h"

namespace engine::uitk {

HoverTooltip::HoverTooltip(Element& layer) : layer_(layer), tooltip_(layer.Add<Tooltip>()) {}

void HoverTooltip::Hover(Element* hovered) {
  Element* owner = hovered;
  while (owner && owner->tooltip().empty()) owner = owner->parent();
  if (owner == owner_) return;
  Dismiss();
  owner_ = owner;
  if (owner_) pending_ = layer_.Once(kDelay, [this] { Show(); });
}

void HoverTooltip::Dismiss() {
  if (pending_) layer_.StopTimer(pending_);
  pending_ = 0;
  if (tooltip_->shown()) tooltip_->Hide();
}

void HoverTooltip::Forget(const Element& leaving) {
  if (!owner_ || !owner_->IsWithin(leaving)) return;
  Dismiss();
  owner_ = nullptr;
}

void HoverTooltip::Show() {
  pending_ = 0;
  if (!owner_) return;
  tooltip_->ShowFor(*owner_, owner_->tooltip());
  // Placed again once its size with the new text is known.
  if (Panel* panel = layer_.panel()) panel->Refresh();
  tooltip_->ShowFor(*owner_, owner_->tooltip());
}

}  // namespace engine::uitk
