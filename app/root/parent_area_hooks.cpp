#include "app/root/parent_area_hooks.h"

#include <utility>

#include "engine/core/process_local.h"

namespace {

struct Openers {
  ParentAreaHooks::Opener openAlreadyGated;
  ParentAreaHooks::Opener openProfiles;
  ParentAreaHooks::AccountFinisher finishAccount;
};

Openers& Installed() {
  static engine::ProcessLocal<Openers> openers;
  return *openers;
}

}  // namespace

void ParentAreaHooks::Install(Opener openAlreadyGated, Opener openProfiles) {
  Installed().openAlreadyGated = std::move(openAlreadyGated);
  Installed().openProfiles = std::move(openProfiles);
}

void ParentAreaHooks::InstallAccountFinisher(AccountFinisher finish) {
  Installed().finishAccount = std::move(finish);
}

engine::Task<void> ParentAreaHooks::FinishAccountAsync(engine::CancellationToken token) {
  const AccountFinisher& finish = Installed().finishAccount;
  if (!finish) return engine::CompletedTask();
  return finish(std::move(token));
}

bool ParentAreaHooks::OpenAlreadyGated() {
  const Opener& open = Installed().openAlreadyGated;
  return open && open();
}

bool ParentAreaHooks::OpenProfiles() {
  const Opener& open = Installed().openProfiles;
  return open && open();
}
