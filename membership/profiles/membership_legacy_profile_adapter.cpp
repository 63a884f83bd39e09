#include "membership/profiles/membership_legacy_profile_adapter.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/guid.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"

namespace {

constexpr std::string_view kSharedPrefix = "profile_";

[[noreturn]] void Invalid() {
  throw MembershipException(MembershipCodes::kProfilesInvalid, 0);
}

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

std::string TypeName(const std::exception& failure) {
  int status = 0;
  char* readable = abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : typeid(failure).name();
  std::free(readable);
  return name;
}

// The older players the game offers, at most twenty, each valid and new among those taken.
std::vector<ParentChildProfile> Seeds(const std::vector<std::optional<ParentChildProfile>>& old) {
  ParentProfileCollection taken;
  for (const auto& player : old) {
    if (!player || taken.profiles.size() >= ParentProfileCollection::kMaxProfiles) continue;
    ParentChildProfile seed = player->Copy();
    seed.name = MembershipTextMeasure::Trim(seed.name);
    taken.profiles.push_back(std::move(seed));
    try {
      ParentProfileCollection::Validate(taken);
    } catch (const MembershipException&) {
      taken.profiles.pop_back();
    }
  }
  return std::move(taken.profiles);
}

}  // namespace

MembershipLegacyProfileAdapter::MembershipLegacyProfileAdapter(
    std::shared_ptr<MembershipParentProfileStore> store, std::string app, ReadOldPlayers read)
    : store_(std::move(store)),
      app_(LowerAscii(MembershipTextMeasure::Trim(app))),
      read_(std::move(read)) {
  static const std::regex kMarker("[a-z][a-z0-9_]{0,39}");
  if (!std::regex_match(app_, kMarker))
    throw std::invalid_argument(
        "app: Legacy profile app marker must be letters, digits or _ (starting with a letter), at "
        "most 40.");
  if (!store_) throw std::invalid_argument("store");
  if (!read_) throw std::invalid_argument("read");
}

std::string MembershipLegacyProfileAdapter::SharedId(const std::string& legacyId) {
  auto guid = engine::Guid::Parse(legacyId);
  if (!guid) Invalid();
  return std::string(kSharedPrefix) + guid->ToHex32();
}

std::string MembershipLegacyProfileAdapter::GameId(const std::optional<std::string>& sharedId) {
  if (!sharedId || !sharedId->starts_with(kSharedPrefix)) Invalid();
  std::string_view digits = std::string_view(*sharedId).substr(kSharedPrefix.size());
  if (digits.size() != 32) Invalid();
  auto guid = engine::Guid::Parse(digits);
  if (!guid) Invalid();
  return guid->ToHyphenated();
}

engine::Task<ParentProfileCollection> MembershipLegacyProfileAdapter::LoadAsync(
    engine::CancellationToken token) {
  return LoadWithImportAsync(store_, app_, read_, std::move(token));
}

engine::Task<ParentChildProfile> MembershipLegacyProfileAdapter::CreateAsync(
    ParentChildProfile draft, engine::CancellationToken token) {
  auto store = store_;
  co_await LoadWithImportAsync(store, app_, read_, token);
  co_return co_await store->CreateAsync(std::move(draft), token);
}

engine::Task<void> MembershipLegacyProfileAdapter::UpdateAsync(ParentChildProfile draft,
                                                               engine::CancellationToken token) {
  return store_->UpdateAsync(std::move(draft), std::move(token));
}

engine::Task<void> MembershipLegacyProfileAdapter::DeleteAsync(std::string id,
                                                               engine::CancellationToken token) {
  return store_->DeleteAsync(std::move(id), std::move(token));
}

engine::Task<std::vector<std::optional<ParentChildProfile>>>
MembershipLegacyProfileAdapter::ReadOldPlayersAsync(ReadOldPlayers read,
                                                    engine::CancellationToken token) {
  std::string unreadable;
  try {
    OldPlayers players = co_await read(token);
    co_return players.value_or(std::vector<std::optional<ParentChildProfile>>{});
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const MembershipException& failure) {
    if (failure.Code() != MembershipCodes::kProfilesInvalid) throw;
    unreadable = failure.Code();
  } catch (const std::exception& failure) {
    unreadable = TypeName(failure);
  }
  // Recorded as imported with nothing: a reader that cannot read now will not read later.
  engine::Log::Info("[Membership] old profiles unreadable, not imported: " +
                    engine::LogSafe(unreadable));
  co_return std::vector<std::optional<ParentChildProfile>>{};
}

engine::Task<ParentProfileCollection> MembershipLegacyProfileAdapter::LoadWithImportAsync(
    std::shared_ptr<MembershipParentProfileStore> store, std::string app, ReadOldPlayers read,
    engine::CancellationToken token) {
  ParentProfileCollection list = co_await store->LoadAsync(token);
  auto& markers = list.importedApps;
  if (std::find(markers.begin(), markers.end(), app) != markers.end()) co_return list;

  auto old = co_await ReadOldPlayersAsync(std::move(read), token);
  std::vector<ParentChildProfile> seeds = Seeds(old);
  if (seeds.size() < old.size())
    engine::Log::Info(
        "[Membership] old profiles not imported: " + std::to_string(old.size() - seeds.size()) +
        " of " + std::to_string(old.size()));
  co_await store->ImportLegacyAsync(app, std::move(seeds), token);
  co_return co_await store->LoadAsync(token);
}
