#include "app/root/parent_area_hooks.h"

#include <utility>

#include "engine/core/process_local.h"

namespace {

struct Openers {
  ParentAreaHooks::Opener openAlreadyGated;
  ParentAreaHooks::Opener openProfiles;
};

Openers& Installed() {
  static engine::ProcessLocal<Openers> openers;
  return *openers;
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
