#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/async/cancellation_source.h"
#include "engine/async/task.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/component.h"
#include "membership/collection/membership_app_collection.h"
#include "membership/profiles/membership_parent_profile_session.h"
#include "parent_area/i_parent_settings_view.h"
#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/selected_child_notice.h"

struct ParentSettingsAction;

// The parent area's controller: made once by an app with its bindings, opened from its menus,
// following the parent session's revision each frame, running one slow step at a time behind
// the operation overlay and telling the app which child is selected. It holds the state; the
// view behind IParentSettingsView only draws and reports taps. Main thread only.
class MembershipParentSettings : public engine::Component {
 public:
  static constexpr char kObjectName[] = "PellmoorParentArea";
  static constexpr char kSelectionKeyPrefix[] = "Pellmoor.SelectedChild.";
  static constexpr double kResendCooldownSeconds = 60;
  static constexpr double kQuietRefreshSpacingSeconds = 30;

  // Validates the bindings (std::invalid_argument), fills their unset account fields with the
  // membership runtime's own, and builds the area hidden under parent.
  static MembershipParentSettings* Create(
      engine::GameObject* parent, std::shared_ptr<MembershipParentSettingsBindings> bindings,
      const ParentSettingsViewFactory& makeView);

  // Behind the app's gate; true when the area is (or already was) open. The form pages open
  // as Settings.
  engine::Task<bool> OpenFromAvatarAsync(engine::CancellationToken token);
  engine::Task<bool> OpenFromAvatarAsync(ParentSettingsPage page, engine::CancellationToken token);
  // For a caller that has just passed a gate: the Settings page at once.
  engine::Task<void> OpenFromParentAreaAsync(engine::CancellationToken token);
  // Completes with the parent's selected child, or the first one the parent creates; shared by
  // every caller while it runs.
  engine::Task<ParentChildProfile> EnsureFirstChildProfileAsync(engine::CancellationToken token);
  engine::Task<void> RefreshMainMenuProfileAsync();
  // Redraws the open area after the app changed a language or a voice pack.
  void RefreshOptions();
  void Close();

  bool IsOpen() const;
  std::vector<ParentChildProfile> CurrentProfiles() const;
  std::optional<ParentChildProfile> SelectedChild();
  IParentSettingsView* View() const { return view_.get(); }
  // Each subscriber gets its own copy; one that throws is logged and the next still runs.
  SelectedChildNotice& SelectedChildChanged() { return selectedChildChanged_; }

  // None while signed out; else the prefix, the app id, "." and the upper-case SHA-256 of the
  // parent's account id.
  std::optional<std::string> SelectionKey() const;
  // The line the area shows for a failed step; never an error code.
  static std::string Friendly(std::exception_ptr error);

  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr char kSignInToLoadProfiles[] =
      "Please sign in again in Parent account to load your child profiles. Your saved profiles "
      "have not been deleted.";

  using Work = std::function<engine::Task<void>(engine::CancellationToken)>;

  // Taps and saves from the view.
  void OnAction(const std::string& action, const std::string& argument);
  void OnSaveProfile(const ParentChildProfile& draft, bool creating);
  void OnAccessChanged();
  // The table of every action the view sends, one row each.
  static std::span<const ParentSettingsAction> Actions();
  void Run(const ParentSettingsAction& row, const std::string& argument);
  engine::Task<void> RunOperationAsync(const ParentSettingsAction& row, std::string argument,
                                       engine::CancellationToken token);

  // The actions' own steps.
  void SetSound(const std::string& argument);
  void SetMusic(const std::string& argument);
  void PickLanguage(const std::string& argument);
  void ShowSettings(const std::string&);
  void ShowProfiles(const std::string&);
  void ShowHelp(const std::string&);
  void ShowParentAccount(const std::string&);
  void CloseArea(const std::string&);
  void SelectChild(const std::string& id);
  void AddChild(const std::string&);
  void EditChild(const std::string& id);
  void AskDeleteChild(const std::string& id);
  void AskSignOut(const std::string&);
  void AskDeleteParent(const std::string&);
  void SignIn(const std::string&);
  void SkipFirstProfile(const std::string&);
  void OpenApp(const std::string& id);
  void GetApp(const std::string& id);
  void OpenRateLink(const std::string&);
  void OpenFacebook(const std::string&);
  void OpenInstagram(const std::string&);
  void OpenPrivacy(const std::string&);
  void OpenTerms(const std::string&);
  void OpenSupport(const std::string&);
  bool StartResendCooldown(const std::string&);
  bool ReloadOutsideFlow(const std::string&);

  // The actions' operations.
  engine::Task<void> DeleteChildAsync(std::string id, engine::CancellationToken token);
  engine::Task<void> SignOutAsync(std::string, engine::CancellationToken token);
  engine::Task<void> DeleteParentAsync(std::string, engine::CancellationToken token);
  engine::Task<void> ResetPasswordAsync(std::string, engine::CancellationToken token);
  engine::Task<void> ResendAsync(std::string, engine::CancellationToken token);
  engine::Task<void> ReloadProfilesAsync(std::string, engine::CancellationToken token);

  void SetSwitch(const std::string& action, const std::string& argument);
  void SetChoice(const std::string& action, const std::string& argument);
  void OpenLink(const std::string& link);
  void OpenStorePage(const MembershipCollectionApp& app);
  void OpenHostPage(const std::function<void()>& open);
  void RefreshEmail();
  static engine::Task<void> RefreshEmailAsync(engine::Ref<MembershipParentSettings> self);

  // Operations behind the overlay.
  void Observe(Work work, std::string title);
  engine::Task<void> RunAsync(Work work, std::string title, engine::CancellationToken token);
  void ReportFailure(std::exception_ptr error, const std::string& title);

  // Profiles.
  engine::Task<void> SaveProfileAsync(ParentChildProfile draft, bool creating,
                                      engine::CancellationToken token);
  engine::Task<void> LoadProfilesAsync(engine::CancellationToken token);
  void StartQuietRefresh();
  engine::Task<void> RefreshProfilesQuietlyAsync();
  void QuietRefreshFailed(std::exception_ptr error, std::int64_t revision);
  void NotifySelected(const std::optional<ParentChildProfile>& child);
  void RestoreSelection();

  // The first-profile flow.
  bool FlowRunning() const { return firstProfile_.has_value(); }
  void StartFirstProfileLoad();
  engine::Task<void> ObserveFirstProfileLoad();
  engine::Task<void> LoadFirstProfileAsync(engine::CancellationToken token);
  void CompleteFirstProfile(const ParentChildProfile& child);
  void FailFlow(const std::string& code);
  void EndFlow();

  // Each frame.
  void EndCooldownIfDue(double now);
  void ClearCancelledFlow();
  bool FollowRevision();

  MembershipParentSettingsSnapshot Snapshot();
  void ShowPage(ParentSettingsPage page);
  void ReRender();
  void SetVisible(bool visible);
  // Hides the view and tells the app the area is gone.
  void HideArea();
  std::int64_t Revision() const;
  bool SignedIn() const;
  double Now() const;
  engine::Ref<MembershipParentSettings> Self() {
    return engine::Ref<MembershipParentSettings>(this);
  }
  // After a wait: the controller may have been destroyed meanwhile.
  static void EnsureAlive(const engine::Ref<MembershipParentSettings>& self);

  std::shared_ptr<MembershipParentSettingsBindings> bindings_;
  std::unique_ptr<MembershipParentProfileSession> profiles_;
  engine::Ref<IParentSettingsView> view_;
  SelectedChildNotice selectedChildChanged_;
  engine::CancellationSource lifetime_;
  std::optional<engine::TaskCompletionSource<ParentChildProfile>> firstProfile_;
  engine::CancellationRegistration setupCancellation_;
  int accessSubscription_ = 0;
  bool busy_ = false;
  bool gatePending_ = false;
  bool parentAreaVisible_ = false;
  bool refreshingMainProfile_ = false;
  std::int64_t observedRevision_ = 0;
  double resendAfter_ = 0;
  double nextMainProfileRefresh_ = 0;
};
