#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Mutes every audio source of the app except its music while the parent has sound effects
// off, after each frame's updates and so before the frame's sound is mixed. Sources it muted get
// their own mute flag back when sound comes on again or the switch goes.
class MembershipSoundSwitch : public engine::Component {
 public:
  using MusicTest = std::function<bool(const engine::AudioSource&)>;
  static constexpr const char* kPreferenceKey = "Pellmoor.SoundEnabled";

  static bool Enabled();
  // Stored and saved at once.
  static void SetEnabled(bool value);
  // A new "PellmoorSoundSwitch" object under `parent` carrying the switch.
  static MembershipSoundSwitch* Install(engine::Transform* parent, MusicTest isMusic);

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Muted {
    engine::Ref<engine::AudioSource> source;
    bool before;
  };
  void Restore();

  std::vector<Muted> muted_;
  MusicTest isMusic_;
};
