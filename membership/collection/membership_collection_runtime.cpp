/*
 * Holds the process-wide collection, its icon textures and the disk cache, and keeps them current.
 * Ensure creates the state's holder object once and then lets RefreshIfDue decide whether to start
 * the Refresh coroutine; the component's frame and focus callbacks ask the same question later. A
 * refresh loads cached icons, downloads a document, replaces the current one if TakeDocument
 * accepts it, and then fetches the icons still missing. After each visible step it raises the
 * change signal, and subscribers read the result through Current and Icon.
 */
#include "membership/collection/membership_collection_runtime.h"

#include <chrono>
#include <exception>
#include <map>
#include <set>

#include "engine/async/fire_and_forget.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/core/sha256.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"
#include "engine/platform/app_info.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "engine/render/sprites.h"
#include "membership/accounts/membership_platform.h"
#include "membership/collection/bounded_download.h"
#include "membership/collection/collection_text_rules.h"
#include "membership/collection/membership_collection_cache.h"
#include "membership/collection/membership_collection_policy.h"

namespace {

struct IconResource {
  std::string_view appId;
  std::string_view resource;
};

// Build settings: the built-in icon of each app of the maker's table, by lower-case id.
constexpr IconResource kIconResources[] = {
    {.appId = "wordmeadow", .resource = "words"},
    {.appId = "numberharbor", .resource = "numbers"},
    {.appId = "shapegarden", .resource = "shapes"},
    {.appId = "lettertrail", .resource = "letters"},
    {.appId = "colorcanvas", .resource = "colors"},
    {.appId = "horlune", .resource = "time"},
    {.appId = "musicmoss", .resource = "music"},
    {.appId = "storylantern", .resource = "stories"},
};

// Textures are keyed by digest, not app id, so apps that share an icon share one texture and a new
// digest never shows the old picture. The cache has no value until Create fills it, and the
// refresh functions dereference it without a check, so they may run only after Create.
struct State {
  MembershipAppCollection current = MembershipCollectionPolicy::Bundled();
  std::map<std::string, std::shared_ptr<const engine::Texture>> icons;
  engine::Signal<> changed;
  bool created = false;
  bool refreshing = false;
  double nextRefresh = 0.0;
  std::optional<MembershipCollectionCache> cache;
};

State& Shared() {
  static engine::ProcessLocal<State> state;
  return *state;
}

std::int64_t NowUnixSeconds() {
  return engine::Clocks::UtcNowUnixMilliseconds() / 1000;
}

void RaiseChanged() {
  Shared().changed.Emit();
}

// Without a data folder the result is an empty path, and Create still builds the cache with it.
// Other exceptions pass through to the caller.
std::filesystem::path CacheFolder() {
  try {
    return engine::DataFolder::Path() / MembershipCollectionCache::kFolderName;
  } catch (const engine::NoDataFolderError& error) {
    engine::Log::Info(std::string("[Collection] kept in memory only: ") + error.what());
    return {};
  }
}

// Bytes from disk and from the network both pass through here. A texture is stored only after the
// PNG check, the digest check and decoding have all succeeded, so a damaged cache file merely
// counts as missing.
bool AcceptIcon(const MembershipCollectionApp& app, std::string_view bytes) {
  if (!MembershipCollectionPolicy::ValidPng(bytes)) return false;
  // An exact text comparison with lower-case hex, so a digest written in upper case would not
  // match.
  if (engine::Sha256LowerHex(bytes) != app.iconSha256) return false;
  std::shared_ptr<const engine::Texture> texture = engine::Texture::FromPngBytes(bytes);
  if (!texture) return false;
  Shared().icons[app.iconSha256] = std::move(texture);
  return true;
}

// True means the texture is in memory on return. The disk is read only when memory has no entry
// for the digest.
bool ReadCachedIcon(const MembershipCollectionApp& app) {
  State& state = Shared();
  if (state.icons.contains(app.iconSha256)) return true;
  const std::optional<std::string> bytes = state.cache->ReadIcon(app.iconSha256);
  return bytes && AcceptIcon(app, *bytes);
}

bool IsBundledIcon(std::string_view digest) {
  // The temporary collection lives through the loop because the range binds directly to its data
  // member. An accessor function returning a reference would not reliably extend it.
  for (const MembershipCollectionApp& app : MembershipCollectionPolicy::Bundled().apps) {
    if (app.iconSha256 == digest) return true;
  }
  return false;
}

// Works from the current collection, so the new document must already be in place. Textures
// dropped here stay alive for anyone still holding their shared pointer.
void Prune() {
  State& state = Shared();
  std::set<std::string> keep;
  for (const MembershipCollectionApp& app : state.current.apps) keep.insert(app.iconSha256);
  std::erase_if(state.icons, [&](const auto& icon) { return !keep.contains(icon.first); });
  state.cache->Prune(keep);
}

// Takes a downloaded document when it is valid and not older than the one in use.
void TakeDocument(std::string_view text) {
  State& state = Shared();
  const std::optional<MembershipAppCollection> document = MembershipCollectionPolicy::Parse(text);
  if (!document || !MembershipCollectionPolicy::Valid(*document)) {
    engine::Log::Info("[Collection] downloaded collection refused: not valid");
    return;
  }
  // An equal revision is accepted: with revision 7 in use, 6 is dropped, while 7 and 8 are taken
  // and written to the cache with the present time.
  if (document->revision < state.current.revision) {
    engine::Log::Info("[Collection] downloaded collection dropped: older than the one in use");
    return;
  }
  // The replacement comes first because the cache write and Prune both read it. The signal comes
  // last, so handlers find everything in step.
  state.current = *document;
  state.cache->WriteCollection(state.current, NowUnixSeconds());
  Prune();
  RaiseChanged();
}

// Downloads one icon at a time. A failed download or a refused picture skips that icon only, and a
// later refresh tries it again.
engine::Task<void> FetchMissingIcons() {
  // A copy: a subscriber may be called between downloads, but the list is this refresh's.
  const std::vector<MembershipCollectionApp> apps = Shared().current.apps;
  for (const MembershipCollectionApp& app : apps) {
    // The cache is asked first, so a cached icon becomes a texture even when its digest is also a
    // built-in one. A built-in digest alone just avoids the download.
    if (ReadCachedIcon(app) || IsBundledIcon(app.iconSha256)) continue;
    const std::optional<std::string> url = MembershipCollectionPolicy::IconUrl(app);
    if (!url || !engine::AppInfo::InternetReachable()) continue;
    const std::optional<std::string> bytes =
        co_await BoundedDownload(*url, MembershipCollectionPolicy::kMaxPngBytes);
    if (!bytes || !AcceptIcon(app, *bytes)) continue;
    Shared().cache->WriteIcon(app.iconSha256, *bytes);
    RaiseChanged();
  }
}

engine::Task<void> RefreshSteps() {
  // Nothing is awaited inside this loop, so the list cannot be replaced while it is iterated by
  // reference.
  for (const MembershipCollectionApp& app : Shared().current.apps) ReadCachedIcon(app);
  RaiseChanged();
  if (engine::AppInfo::InternetReachable()) {
    const std::optional<std::string> text = co_await BoundedDownload(
        MembershipCollectionPolicy::ManifestUrlFor(MembershipCollectionPolicy::AndroidStore()),
        MembershipCollectionCache::kDocumentBytes);
    if (text) TakeDocument(*text);
  }
  // Runs even when no document was taken, which gives icons that failed earlier another chance.
  co_await FetchMissingIcons();
}

// A standard exception is logged here rather than passed on, so the flag is still cleared and
// later refreshes can start.
engine::Task<void> Refresh() {
  try {
    co_await RefreshSteps();
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("[Collection] refresh failed: ") +
                         engine::LogSafe(error.what()));
  }
  Shared().refreshing = false;
}

void Create() {
  State& state = Shared();
  state.created = true;
  engine::GameObject* holder = engine::GameObject::Create(MembershipCollectionRuntime::kObjectName);
  // The holder must outlive scene changes, or the frame and focus callbacks that start later
  // refreshes would stop.
  engine::GameObject::DontDestroyOnLoad(holder);
  holder->AddComponent<MembershipCollectionRuntime>();
  state.cache.emplace(CacheFolder(), MembershipCollectionPolicy::AndroidStore());
  // No notice yet: the first refresh raises one.
  if (auto cached = state.cache->ReadCollection(NowUnixSeconds())) state.current = *cached;
}

}  // namespace

void MembershipCollectionRuntime::Ensure() {
  // Must precede Create, which passes the store flag to the cache it builds.
  MembershipCollectionPolicy::SetAndroidStore(membership_platform::OnAndroid());
  if (!Shared().created) Create();
  RefreshIfDue();
}

const MembershipAppCollection& MembershipCollectionRuntime::Current() {
  return Shared().current;
}

int MembershipCollectionRuntime::SubscribeChanged(std::function<void()> handler) {
  return Shared().changed.Connect([handler = std::move(handler)] {
    try {
      handler();
    } catch (const std::exception& error) {
      engine::Log::Warning(std::string("[Collection] a change handler failed: ") +
                           engine::LogSafe(error.what()));
    }
  });
}

void MembershipCollectionRuntime::UnsubscribeChanged(int id) {
  Shared().changed.Disconnect(id);
}

// Looks by digest for a loaded texture first, then by app id for a built-in resource. Null tells
// the caller to draw something else, as the strip does with a letter.
std::shared_ptr<const engine::Texture> MembershipCollectionRuntime::Icon(
    const MembershipCollectionApp& app) {
  const State& state = Shared();
  if (auto loaded = state.icons.find(app.iconSha256); loaded != state.icons.end()) {
    return loaded->second;
  }
  const std::optional<std::string> name = BundledIconResource(app.id);
  if (!name) return nullptr;
  const std::string path = "PellmoorAccount/" + *name;
  if (!engine::Resources::Resolve(path, {".svg", ".png"})) return nullptr;
  const std::shared_ptr<const engine::Sprite> sprite = engine::Sprites::Load(path);
  return sprite ? sprite->texture() : nullptr;
}

// The id is lower-cased before the lookup, so "WordMeadow" also gives "words".
std::optional<std::string> MembershipCollectionRuntime::BundledIconResource(
    std::string_view appId) {
  const std::string key = collection_text_rules::AsciiLower(appId);
  for (const IconResource& row : kIconResources) {
    if (row.appId == key) return std::string(row.resource);
  }
  return std::nullopt;
}

bool MembershipCollectionRuntime::Refreshing() {
  return Shared().refreshing;
}

void MembershipCollectionRuntime::Update() {
  if (focused_) RefreshIfDue();
}

void MembershipCollectionRuntime::OnApplicationFocus(bool focused) {
  focused_ = focused;
  if (focused) RefreshIfDue();
}

void MembershipCollectionRuntime::RefreshIfDue() {
  State& state = Shared();
  const double now = engine::Time::realtimeSinceStartup();
  if (!state.created || state.refreshing || now < state.nextRefresh) return;
  // Flag and due time are set before the coroutine is created, so a change handler that calls
  // Ensure during the refresh cannot start a second one.
  state.refreshing = true;
  state.nextRefresh = now + kRefreshSeconds;
  engine::FireAndForget(Refresh(), "[Collection] refresh");
}
