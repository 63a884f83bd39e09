#include "membership/shared_ui/membership_haptics.h"

#include "engine/core/process_state.h"
#include "engine/uitk/button.h"
#include "engine/uitk/element.h"

namespace {

int& Played() {
  static int played = 0;
  return played;
}

const bool kResetRegistered = (engine::ProcessState::AddResetHook([] {
                                 Played() = 0;
                                 MembershipHaptics::Enabled = true;
                               }),
                               true);

constexpr const char* kAttachedClass = "jx-haptics";
constexpr const char* kOwnHapticClass = "jx-own-haptic";

}  // namespace

void MembershipHaptics::Attach(engine::uitk::Element* root) {
  static_cast<void>(kResetRegistered);
  if (!root || root->HasClass(kAttachedClass)) return;
  root->AddClass(kAttachedClass);
  root->RegisterCallback(
      engine::uitk::EventType::Click,
      [root](engine::uitk::UiEvent& event) {
        for (engine::uitk::Element* e = event.target; e && e != root->parent(); e = e->parent()) {
          if (!dynamic_cast<engine::uitk::Button*>(e)) continue;
          if (e->enabledInHierarchy() && !e->HasClass(kOwnHapticClass)) Tap();
          return;
        }
      },
      true);
}

void MembershipHaptics::Tap() {
  Play(Kind::Tap);
}

void MembershipHaptics::Select() {
  Play(Kind::Select);
}

int MembershipHaptics::playedForTesting() {
  return Played();
}

void MembershipHaptics::Play(Kind /*kind*/) {
  static_cast<void>(kResetRegistered);
  ++Played();
}
