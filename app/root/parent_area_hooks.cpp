#include "app/root/parent_area_hooks.h"

#include <utility>

#include "engine/core/process_state.h"

namespace {

struct Openers {
  ParentAreaHooks::Opener openAlreadyGated;
  ParentAreaHooks::Opener openProfiles;
};

Openers& Installed() {
  static Openers openers;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Installed() = Openers{}; }), true);
  static_cast<void>(resetRegistered);
  return openers;
}

}  // namespace

void ParentAreaHooks::Install(Opener openAlreadyGated, Opener openProfiles) {
  Installed() = Openers{std::move(openAlreadyGated), std::move(openProfiles)};
}

bool ParentAreaHooks::OpenAlreadyGated() {
  const Opener& open = Installed().openAlreadyGated;
  return open && open();
}

bool ParentAreaHooks::OpenProfiles() {
  const Opener& open = Installed().openProfiles;
  return open && open();
}
