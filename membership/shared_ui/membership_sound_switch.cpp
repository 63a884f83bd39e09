#include "membership/shared_ui/membership_sound_switch.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/prefs.h"

bool MembershipSoundSwitch::Enabled() {
  return engine::Prefs::GetInt(kPreferenceKey, 1) != 0;
}

void MembershipSoundSwitch::SetEnabled(bool value) {
  engine::Prefs::SetInt(kPreferenceKey, value ? 1 : 0);
  engine::Prefs::Save();
}

MembershipSoundSwitch* MembershipSoundSwitch::Install(engine::Transform* parent, MusicTest isMusic) {
  engine::GameObject* object = engine::GameObject::Create("PellmoorSoundSwitch");
  if (parent) object->transform().SetParent(parent, false);
  auto* soundSwitch = object->AddComponent<MembershipSoundSwitch>();
  soundSwitch->isMusic_ = std::move(isMusic);
  return soundSwitch;
}

void MembershipSoundSwitch::LateUpdate() {
  if (Enabled()) {
    Restore();
    return;
  }
  for (const engine::Ref<engine::Component>& component : engine::Runtime::Current().AllComponents()) {
    auto* source = dynamic_cast<engine::AudioSource*>(component.get());
    if (!source || (isMusic_ && isMusic_(*source))) continue;
    bool recorded = std::any_of(muted_.begin(), muted_.end(),
                                [source](const Muted& m) { return m.source.get() == source; });
    if (!recorded) muted_.push_back({source, source->mute});
    source->mute = true;
  }
}

void MembershipSoundSwitch::OnDestroy() {
  Restore();
}

void MembershipSoundSwitch::Restore() {
  for (const Muted& m : muted_)
    if (engine::AudioSource* source = m.source.get()) source->mute = m.before;
  muted_.clear();
}
