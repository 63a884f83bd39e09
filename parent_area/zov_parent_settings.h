#pragma once

#include <memory>

#include "engine/async/cancellation_source.h"
#include "engine/async/task.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "parent_area/membership_parent_settings.h"
#include "parent_area/zov_parent_options.h"
#include "parent_area/zov_parent_voice_packs.h"
#include "services/player/player_profile.h"

// The game's one persistent binding to the parent area: it fills the area's bindings with the
// game's settings, players, languages and links, opens it from the lobby's settings button and
// the child badge, blocks the game's canvases while it shows, reloads the scene once when the
// language changed meanwhile, and sees the first child profile owed after a sign-in through.
class ZovParentSettings : public engine::Component {
 public:
  static constexpr char kObjectName[] = "ZovParentSettings";
  static constexpr char kBlockerName[] = "ParentSettingsInputBlocker";
  static constexpr int kBlockerOrder = 32764;
  static constexpr char kAppId[] = "horlune";
  static constexpr char kAppName[] = "Horlune";
  // After a failed first-profile step the lobby asks again no sooner than this.
  static constexpr double kResumeRetrySeconds = 30;

  // Connects the openers to the shell and, once the membership runtime is configured, makes the
  // one component (kept across scene loads). Does nothing more when it exists.
  static void Install();
  static ZovParentSettings* Instance();
  static bool IsOpen();
  // After the game's own gate: the Settings page. False without the binding or the runtime.
  static bool OpenAlreadyGated();
  // For the child badge: the Profiles page behind the area's gate. False as above.
  static bool OpenProfiles();
  // After a sign-in or registration: the first child profile, asked for and selected.
  static engine::Task<void> FinishAccountAsync(engine::CancellationToken token);

  MembershipParentSettings* area() const { return area_.get(); }
  engine::GameObject* blocker() const { return blocker_.get(); }
  const ZovParentOptions& options() const { return options_; }

  // Component
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Self = engine::Ref<ZovParentSettings>;

  void Ready();
  std::shared_ptr<MembershipParentSettingsBindings> MakeBindings();
  void SetBlocked(bool visible);
  void ApplyLanguage(int index);
  void SavePlayer(const std::function<void(PlayerProfile&)>& change);
  int SelectedOf(int PlayerProfile::*field, int last) const;
  bool ResumeDue() const;
  engine::Task<void> DeleteParentAccountAsync(engine::CancellationToken token);

  static engine::Task<void> OpenAsync(Self self);
  static engine::Task<void> OpenProfilesPageAsync(Self self);
  static engine::Task<void> RunFirstProfileAsync(Self self, engine::CancellationToken token);
  static engine::Task<void> ResumeFirstProfileAsync(Self self);
  static void ShowOpenFailure(ZovParentSettings* self);

  engine::Ref<MembershipParentSettings> area_;
  ZovParentOptions options_;
  std::unique_ptr<ZovParentVoicePacks> packs_;
  engine::Ref<engine::GameObject> blocker_;
  engine::CancellationSource lifetime_;
  bool profileSetup_ = false;
  int languageAtOpen_ = -1;
  double resumeAfter_ = 0;
};
