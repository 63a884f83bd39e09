#include "parent_area/zov_parent_settings.h"

#include <algorithm>

#include "app/music/central_bgm_control.h"
#include "app/root/central_control.h"
#include "app/root/parent_area_hooks.h"
#include "app/settings/main_settings.h"
#include "engine/async/fire_and_forget.h"
#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/app_info.h"
#include "engine/platform/prefs.h"
#include "engine/render/canvas.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "membership/membership_runtime.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/shared_ui/membership_sound_switch.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "parent_area/membership_parent_settings_view.h"
#include "parent_area/zov_parent_children.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "services/ui/ui_builder.h"

namespace {

engine::Ref<ZovParentSettings>& Installed() {
  static engine::ProcessLocal<engine::Ref<ZovParentSettings>> instance;
  return *instance;
}

int StoredLanguage() {
  return engine::Prefs::GetInt(LanguageCatalog::kLanguagePref, 0);
}

bool Available() {
  return ZovParentSettings::Instance() && MembershipRuntime::IsConfigured();
}

}  // namespace

void ZovParentSettings::Install() {
  ParentAreaHooks::Install(&ZovParentSettings::OpenAlreadyGated, &ZovParentSettings::OpenProfiles);
  ParentAreaHooks::InstallAccountFinisher(&ZovParentSettings::FinishAccountAsync);
  if (Instance() || !MembershipRuntime::IsConfigured()) return;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::GameObject::DontDestroyOnLoad(object);
  Installed() = engine::Ref<ZovParentSettings>(object->AddComponent<ZovParentSettings>());
}

ZovParentSettings* ZovParentSettings::Instance() {
  return Installed().get();
}

bool ZovParentSettings::IsOpen() {
  ZovParentSettings* self = Instance();
  if (!self) return false;
  if (self->profileSetup_) return true;
  return self->area_ && self->area_->IsOpen();
}

bool ZovParentSettings::OpenAlreadyGated() {
  if (!Available()) return false;
  engine::FireAndForget(OpenAsync(Self(Instance())), "[Settings] parent area opening");
  return true;
}

bool ZovParentSettings::OpenProfiles() {
  if (!Available()) return false;
  engine::FireAndForget(OpenProfilesPageAsync(Self(Instance())), "[Settings] parent area opening");
  return true;
}

void ZovParentSettings::Awake() {
  packs_ = std::make_unique<ZovParentVoicePacks>(
      [this](engine::Routine routine) { StartCoroutine(std::move(routine)); },
      [this](const LanguageOption& option) {
        ApplyLanguage(option.Index);
        if (area_) area_->RefreshOptions();
      });
}

void ZovParentSettings::Ready() {
  if (area_) return;
  MainSettings::readConfig();
  options_.Refresh();
  try {
    area_ = engine::Ref<MembershipParentSettings>(MembershipParentSettings::Create(
        &gameObject(), MakeBindings(),
        [](engine::GameObject& parent, std::shared_ptr<MembershipParentSettingsBindings> bindings) {
          return MembershipParentSettingsView::Create(parent, std::move(bindings));
        }));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Settings] parent area not built: ") + e.what());
    return;
  }
  MembershipSoundSwitch::Install(&transform(), [](const engine::AudioSource& source) {
    return source.gameObject().GetComponent<CentralBGMControl>() != nullptr;
  });
}

std::shared_ptr<MembershipParentSettingsBindings> ZovParentSettings::MakeBindings() {
  auto b = std::make_shared<MembershipParentSettingsBindings>();
  b->AppId = kAppId;
  b->AppName = kAppName;
  b->RateUrl = "https://play.google.com/store/apps/details?id=" + engine::AppInfo::Identifier();
  b->SoundEnabled = [] { return MembershipSoundSwitch::Enabled(); };
  b->SetSoundEnabled = [](bool on) { MembershipSoundSwitch::SetEnabled(on); };
  b->MusicEnabled = [] {
    auto& config = MainSettings::ConfigSetting();
    auto music = config.find("Music");
    return music != config.end() && music->second == "True";
  };
  b->SetMusicEnabled = [](bool on) { MainSettings::SetSharedMusic(on); };
  auto difficulty = options_.difficulty();
  difficulty->Selected = [this] { return SelectedOf(&PlayerProfile::clockLevel, 4); };
  difficulty->Select = [this](int i) { SavePlayer([i](PlayerProfile& p) { p.clockLevel = i; }); };
  auto clockMode = options_.clockMode();
  clockMode->Selected = [this] { return SelectedOf(&PlayerProfile::clockMode, 2); };
  clockMode->Select = [this](int i) { SavePlayer([i](PlayerProfile& p) { p.clockMode = i; }); };
  b->Choices = {difficulty, clockMode};
  b->ScriptFont = [] { return LanguageFonts::ScriptFont(); };
  b->Languages = ZovParentOptions::Languages();
  b->Language = [] { return ZovParentOptions::CurrentLanguage(); };
  b->SetLanguage = [this](const std::string& label) {
    const auto& names = ZovParentOptions::Languages();
    auto found = std::find(names.begin(), names.end(), label);
    if (found != names.end()) ApplyLanguage(static_cast<int>(found - names.begin()));
  };
  b->LanguagePacks = packs_->Rows();
  b->ConfirmParentAsync = [](engine::CancellationToken token) {
    return OrvaneMembershipUiHost::ConfirmSettingsParentAsync(token);
  };
  b->ShowSignIn = [] { OrvaneMembershipUiHost::OpenSettingsAccount(); };
  b->OpenExternal = [](const std::string& link) {
    engine::FireAndForget(engine::AppInfo::OpenURL(link), "[Settings] opening a link");
  };
  b->ParentAreaVisibilityChanged = [this](bool visible) { SetBlocked(visible); };
  b->DeleteParentAccountAsync = [this](engine::CancellationToken token) {
    return DeleteParentAccountAsync(token);
  };
  b->ProfileStore = std::make_shared<MembershipLegacyProfileAdapter>(
      std::make_shared<MembershipParentProfileStore>(MembershipRuntime::OpenParentProfiles()),
      kAppId, &ZovParentChildren::ReadLegacyChildrenAsync);
  b->ChildSelected = [](std::optional<ParentChildProfile> child) {
    ZovParentChildren::SelectChild(child);
  };
  return b;
}

int ZovParentSettings::SelectedOf(int PlayerProfile::*field, int last) const {
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  return player ? std::clamp(player->*field, 0, last) : 0;
}

void ZovParentSettings::SavePlayer(const std::function<void(PlayerProfile&)>& change) {
  PlayerProfile* player = GameUserManager::SelectedPlayer();
  if (!player) return;
  change(*player);
  GameUserManager::SaveUserData([](bool) {});  // the save reports its own failures
}

void ZovParentSettings::ApplyLanguage(int index) {
  if (index < 0 || index >= static_cast<int>(ZovParentOptions::Languages().size())) return;
  engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, index);
  engine::Prefs::Save();
  LanguageSetting::initJsonTranslationFile();
  options_.Refresh();
  if (area_) area_->RefreshOptions();
}

void ZovParentSettings::SetBlocked(bool visible) {
  if (visible) {
    if (languageAtOpen_ < 0) languageAtOpen_ = StoredLanguage();
    if (!blocker_) {
      engine::GameObject* object = engine::GameObject::Create(kBlockerName, &gameObject());
      ui::MakeCanvas(object, kBlockerOrder);
      ui::MakeImage("BlockTouches", object, ui::Fill(), "", engine::Color::Clear());
      blocker_ = engine::Ref<engine::GameObject>(object);
    }
  } else if (languageAtOpen_ >= 0) {
    bool changed = languageAtOpen_ != StoredLanguage();
    languageAtOpen_ = -1;
    if (changed) engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
  }
  if (blocker_) blocker_->SetActive(visible);
}

void ZovParentSettings::ShowOpenFailure(ZovParentSettings* self) {
  MembershipOperationView::ShowMessage(
      self,
      MembershipOperationMessage("Settings couldn't open",
                                 "Please try again. Your saved progress is unchanged.", "OK"));
}

engine::Task<void> ZovParentSettings::OpenAsync(Self self) {
  try {
    self->Ready();
    if (!self->area_) throw std::runtime_error("the parent area is not built");
    co_await self->area_->OpenFromParentAreaAsync(self->lifetime_.Token());
  } catch (const std::exception&) {
    if (self) ShowOpenFailure(self.get());
  }
}

engine::Task<void> ZovParentSettings::OpenProfilesPageAsync(Self self) {
  try {
    self->Ready();
    if (!self->area_) throw std::runtime_error("the parent area is not built");
    co_await self->area_->OpenFromAvatarAsync(ParentSettingsPage::Profiles,
                                              self->lifetime_.Token());
  } catch (const engine::OperationCanceled&) {
    // The badge's opening ends quietly when it is called off.
  } catch (const std::exception&) {
    if (self) ShowOpenFailure(self.get());
  }
}

engine::Task<void> ZovParentSettings::FinishAccountAsync(engine::CancellationToken token) {
  Install();
  Self self(Instance());
  if (!self) co_return;
  co_await RunFirstProfileAsync(self, token);
}

engine::Task<void> ZovParentSettings::RunFirstProfileAsync(Self self,
                                                           engine::CancellationToken token) {
  self->Ready();
  if (!self->area_) throw std::runtime_error("the parent area is not built");
  self->profileSetup_ = true;
  try {
    MembershipFirstProfileCheckpoint::Require();
    ParentChildProfile child = co_await self->area_->EnsureFirstChildProfileAsync(token);
    if (!self) co_return;
    ZovParentChildren::SelectChild(child);
    MembershipFirstProfileCheckpoint::Complete();
  } catch (...) {
    if (self) self->profileSetup_ = false;
    throw;
  }
  self->profileSetup_ = false;
}

bool ZovParentSettings::ResumeDue() const {
  return !profileSetup_ && engine::Time::realtimeSinceStartup() >= resumeAfter_ &&
         engine::SceneManager::GetActiveScene().name() == "MainScene" &&
         MembershipFirstProfileCheckpoint::Pending() && !OrvaneMembershipUiHost::IsShowing();
}

engine::Task<void> ZovParentSettings::ResumeFirstProfileAsync(Self self) {
  try {
    co_await RunFirstProfileAsync(self, self->lifetime_.Token());
  } catch (const engine::OperationCanceled&) {
    // Put off or called off: the checkpoint says whether it is still owed.
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("[Settings] first child profile not finished: ") + e.what());
    if (!self) co_return;
    self->resumeAfter_ = engine::Time::realtimeSinceStartup() + kResumeRetrySeconds;
    // The game stays blocked only while the area still shows its first-profile page.
    self->SetBlocked(self->area_ && self->area_->IsOpen());
  }
}

void ZovParentSettings::Update() {
  if (!CentralControl::Instance() || !MembershipRuntime::IsConfigured()) return;
  if (!area_) Ready();
  if (!area_) return;
  if (ResumeDue()) {
    // Spaced out even when it succeeds, so a step that ends at once never reruns every frame.
    resumeAfter_ = engine::Time::realtimeSinceStartup() + kResumeRetrySeconds;
    engine::FireAndForget(ResumeFirstProfileAsync(Self(this)), "[Settings] first child profile");
  }
}

engine::Task<void> ZovParentSettings::DeleteParentAccountAsync(engine::CancellationToken token) {
  std::vector<ParentChildProfile> children =
      area_ ? area_->CurrentProfiles() : std::vector<ParentChildProfile>{};
  co_await MembershipRuntime::DeleteParentAccountAsync(token);
  ZovParentChildren::RemovePlayersOf(children);
}

void ZovParentSettings::OnDestroy() {
  lifetime_.Cancel();
  if (Installed().get() == this) Installed() = engine::Ref<ZovParentSettings>();
}
