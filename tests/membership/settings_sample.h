#pragma once

#include "engine/uitk/panel.h"

namespace settings_sample {

// A settings-like document in the membership screens' style: a title bar with icons, option
// rows, a sign-in card with fields and a link, chips that wrap, and a help card, all in a
// scroll view fitted to the screen and its safe area. Texts go through MembershipText.
void Build(engine::uitk::Panel& panel);

}  // namespace settings_sample
