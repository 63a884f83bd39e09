#include "membership/membership_runtime.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/process_local.h"
#include "engine/core/signal.h"
#include "engine/platform/app_info.h"
#include "membership/accounts/membership_app_catalog.h"
#include "membership/accounts/membership_authentication_guard.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime_host.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/web_membership_transport.h"

namespace {

struct RuntimeState {
  MembershipRuntimeHost* host = nullptr;
  std::optional<std::string> appId;
  std::int64_t revision = 0;
  engine::Signal<> accessChanged;
};

RuntimeState& State() {
  static engine::ProcessLocal<RuntimeState> state;
  return *state;
}

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

// Nobody waits for it and nobody needs to hear of its failure.
engine::Task<void> Quietly(engine::Task<void> work) {
  try {
    co_await work;
  } catch (...) {
  }
}

MembershipRuntimeHost& RequiredHost() {
  MembershipRuntime::RequireHost();
  return *State().host;
}

MembershipClient& Client() {
  return *RequiredHost().Client();
}

MembershipRuntime::Session HeldSession() {
  auto* host = MembershipRuntime::Host();
  return host && host->Client() ? host->Client()->ParentSession() : std::nullopt;
}

void MakeHost(const std::string& appId, const std::string& bundleId) {
  engine::GameObject* object = engine::GameObject::Create(MembershipRuntime::kHostObjectName);
  engine::GameObject::DontDestroyOnLoad(object);
  State().host = object->AddComponent<MembershipRuntimeHost>();
  try {
    State().host->Configure(appId, bundleId);
  } catch (...) {
    State().host = nullptr;
    // Out of sight at once; the object itself goes at the end of the frame.
    object->SetActive(false);
    engine::GameObject::Destroy(object);
    throw;
  }
}

}  // namespace

void MembershipRuntime::Configure(const std::string& appId, const std::string& bundleId) {
  if (!MembershipAppCatalog::IsEnabled(appId)) Fail(MembershipCodes::kMembershipAppNotEnabled);
  State().appId = appId;
  if (State().host) return;
  const MembershipCatalogApp* row = MembershipAppCatalog::Find(appId);
  if (!row->OnAndroid() || !StoreKitMembershipStore::IsSupported()) return;
  if (engine::AppInfo::Identifier() != *row->AndroidPackage())
    Fail(MembershipCodes::kWrongAppBundle);
  MakeHost(appId, bundleId);
}

void MembershipRuntime::HostGone(MembershipRuntimeHost* host) {
  if (State().host == host) State().host = nullptr;
}

MembershipRuntimeHost* MembershipRuntime::Host() {
  return State().host;
}

bool MembershipRuntime::IsConfigured() {
  return State().host != nullptr;
}

const std::optional<std::string>& MembershipRuntime::AppId() {
  return State().appId;
}

bool MembershipRuntime::IsSignedIn() {
  return IsConfigured() && Host()->Client()->SignedIn();
}

bool MembershipRuntime::ParentSignInRequired() {
  return IsConfigured() && Host()->Client()->RequiresSignIn();
}

std::optional<std::string> MembershipRuntime::ParentAccountId() {
  Session session = HeldSession();
  return session ? std::optional(session->AccountId()) : std::nullopt;
}

std::optional<std::string> MembershipRuntime::ParentEmail() {
  if (!IsSignedIn() || !Host()->AccountSetup()) return std::nullopt;
  return Host()->AccountSetup()->Email;
}

std::int64_t MembershipRuntime::ParentSessionRevision() {
  return State().revision;
}

MembershipEmailVerification MembershipRuntime::EmailVerification() {
  return IsSignedIn() ? Host()->EmailVerification() : MembershipEmailVerification::Unknown;
}

std::string MembershipRuntime::ThisAppBundle() {
  // The desktop stands in for the Android branch: its identifier is the app's package.
  const std::string identifier = engine::AppInfo::Identifier();
  const MembershipCatalogApp* row = MembershipAppCatalog::FindByAndroidPackage(identifier);
  return row ? row->BundleId() : identifier;
}

void MembershipRuntime::RequireHost() {
  if (!State().host) Fail(MembershipCodes::kMembershipSandboxNotEnabled);
}

void MembershipRuntime::Changed() {
  State().accessChanged.Emit();
}

int MembershipRuntime::AddAccessChanged(std::function<void()> handler) {
  return State().accessChanged.Connect(std::move(handler));
}

void MembershipRuntime::RemoveAccessChanged(int id) {
  State().accessChanged.Disconnect(id);
}

engine::Task<void> MembershipRuntime::SetParentSessionAsync(MembershipParentSession session,
                                                            engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  MembershipRuntimeHost& host = RequiredHost();
  const bool changes = !host.Client()->MatchesSession(session);
  if (changes) {
    host.Client()->SetSession(session);
    host.ClearAccountSetup();
    ++State().revision;
  }
  const std::int64_t revision = State().revision;
  // Queued before the notice, so that a throwing handler cannot lose the sign-in.
  engine::Task<void> write = host.QueueCredentialWriteAsync(session, revision, token);
  if (changes) Changed();
  co_await write;
  if (State().revision != revision) Fail(MembershipCodes::kAccountChanged);
}

engine::Task<void> MembershipRuntime::SignOutAsync(engine::CancellationToken token) {
  MembershipRuntimeHost& host = RequiredHost();
  const std::int64_t revision = ++State().revision;
  host.Client()->SignOut();
  host.ClearAccountSetup();
  // Queued before the notice, so that a throwing handler cannot leave the session stored.
  engine::Task<void> write = host.QueueCredentialWriteAsync(std::nullopt, revision, token);
  Changed();
  co_await write;
}

void MembershipRuntime::ParentSessionRejected() {
  MembershipRuntimeHost* host = Host();
  const std::int64_t revision = ++State().revision;
  if (host) {
    host->ClearAccountSetup();
    static_cast<void>(Quietly(host->QueueCredentialWriteAsync(std::nullopt, revision, {})));
  }
  Changed();
}

bool MembershipRuntime::RestoreSessionIfCurrent(const Session& session, std::int64_t revision) {
  if (!session || State().revision != revision) return false;
  Client().SetSession(session);
  ++State().revision;
  Changed();
  return true;
}

bool MembershipRuntime::AdoptSharedSessionIfCurrent(const Session& saved, std::int64_t revision) {
  MembershipRuntimeHost* host = Host();
  if (!host || State().revision != revision) return false;
  MembershipClient& client = *host->Client();
  const std::optional<std::string> remembered = client.RememberedParentAccountId();
  if (saved) {
    if (client.MatchesSession(saved) || !client.CanAdoptSession(saved, true) ||
        saved->AccountId() == remembered)
      return false;
    try {
      client.SetSession(saved);
    } catch (const MembershipException&) {
      return false;
    }
  } else {
    if (!remembered) return false;
    client.SignOut();
  }
  host->ClearAccountSetup();
  ++State().revision;
  Changed();
  return true;
}

bool MembershipRuntime::ReportParentAuthenticationFailure(std::int64_t revision,
                                                          std::exception_ptr error) {
  MembershipRuntimeHost* host = Host();
  if (!host || State().revision != revision) return false;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const MembershipException& failure) {
    return host->Client()->RejectSession(host->Client()->ParentSession(), &failure);
  } catch (...) {
  }
  return host->Client()->RejectSession(host->Client()->ParentSession(), nullptr);
}
