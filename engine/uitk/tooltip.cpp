#include "engine/uitk/tooltip.h"

#include <algorithm>

#include "engine/uitk/panel.h"

namespace engine::uitk {

Tooltip::Tooltip(std::string name) : Label("", std::move(name)) {
  Style& style = inlineStyle();
  style.position = Position::Absolute;
  style.display = Display::None;
  style.picking = Picking::Ignore;
}

void Tooltip::ShowFor(const Element& target, std::string text) {
  SetText(std::move(text));
  Style& style = inlineStyle();
  style.display = Display::Flex;
  Box at = target.worldBox();
  Panel* owner = panel();
  Vec2 area = owner ? owner->size() : Vec2{at.x + at.width, at.y + at.height};
  Box own = layoutBox();
  float x = std::clamp(at.x, 0.0f, std::max(0.0f, area.x - own.width));
  float below = at.y + at.height;
  float y = below + own.height <= area.y ? below : std::max(0.0f, at.y - own.height);
  // Placed against the parent, which the tooltip sits in.
  Box parentBox = parent() ? parent()->worldBox() : Box{};
  style.inset[kLeft] = Length::Px(x - parentBox.x);
  style.inset[kTop] = Length::Px(y - parentBox.y);
}

void Tooltip::Hide() {
  inlineStyle().display = Display::None;
}

}  // namespace engine::uitk
