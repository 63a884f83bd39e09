#include "membership/cloudsave/playfab_app_cloud_save.h"

#include <array>
#include <regex>
#include <stdexcept>
#include <utility>

#include "engine/async/async_lock.h"
#include "membership/accounts/membership_test_environment.h"
#include "membership/cloudsave/cloud_object_names.h"
#include "membership/cloudsave/playfab_cloud_records.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_text_measure.h"
#include "membership/transport/ticket_rules.h"

namespace records = playfab_cloud_records;

struct PlayFabAppCloudSave::State {
  engine::AsyncLock serial;
  std::string app;
  std::shared_ptr<IMembershipTransport> transport;
  MembershipParentSession parent;
  IsCurrent isCurrent;
};

namespace {

constexpr std::string_view kPlayerEntityType = "title_player_account";
constexpr std::array kSetResultsConfirmed{"Created", "Updated", "None"};

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

bool KnownObject(const std::string& app) {
  return app == CloudObjectNames::kHorlune || app == CloudObjectNames::kProfiles ||
         app == CloudObjectNames::kOtherApp;
}

bool IsEntityId(const std::optional<std::string>& id) {
  static const std::regex kPattern("[A-Fa-f0-9]{1,64}");
  return id && std::regex_match(*id, kPattern);
}

bool AcceptedToken(const records::TokenResponse& reply) {
  if (reply.code != 200 || !reply.data || !reply.data->Entity) return false;
  const records::EntityKey& entity = *reply.data->Entity;
  return entity.Type == kPlayerEntityType && IsEntityId(entity.Id) && reply.data->EntityToken &&
         MembershipTicketRules::kAccountClient.Accepts(*reply.data->EntityToken);
}

bool SameEntity(const std::optional<records::EntityKey>& read, const records::EntityKey& asked) {
  return read && read->Id == asked.Id && read->Type == asked.Type;
}

const std::optional<records::ObjectRecord>& RecordNamed(const records::ObjectMap& objects,
                                                        const std::string& app) {
  if (app == CloudObjectNames::kHorlune) return objects.Horlune;
  if (app == CloudObjectNames::kProfiles) return objects.Profiles;
  return objects.OtherApp;
}

// The object's text, or none when the reply holds no object of this name.
std::optional<std::string> ObjectText(const records::ReadData& data, const std::string& app) {
  if (!data.Objects) return std::nullopt;
  const auto& record = RecordNamed(*data.Objects, app);
  if (!record) return std::nullopt;
  bool named = record->ObjectName && !record->ObjectName->empty();
  if (!named && !record->EscapedDataObject) return std::nullopt;
  if (record->ObjectName != app) Fail(MembershipCodes::kCloudReadFailed);
  PlayFabAppCloudSave::ValidateJson(record->EscapedDataObject);
  return record->EscapedDataObject;
}

bool Confirmed(const records::WriteResponse& reply, std::int32_t baselineVersion,
               const std::string& app) {
  if (reply.code != 200 || !reply.data || reply.data->ProfileVersion < baselineVersion ||
      !reply.data->SetResults || reply.data->SetResults->size() != 1)
    return false;
  const auto& result = reply.data->SetResults->front();
  if (!result || result->ObjectName != app || !result->SetResult) return false;
  for (const char* confirmed : kSetResultsConfirmed)
    if (*result->SetResult == confirmed) return true;
  return false;
}

}  // namespace

PlayFabAppCloudSave::PlayFabAppCloudSave(std::string app,
                                         std::shared_ptr<IMembershipTransport> transport,
                                         std::optional<MembershipParentSession> parent,
                                         IsCurrent isCurrent) {
  if (!KnownObject(app)) Fail(MembershipCodes::kCloudAppNotEnabled);
  if (!transport) throw std::invalid_argument("transport");
  if (!isCurrent) throw std::invalid_argument("isCurrent");
  if (!parent || !MembershipTestEnvironment::IsParentAccount(parent->AccountId()) ||
      !MembershipTicketRules::kAccountClient.Accepts(parent->Ticket()))
    Fail(MembershipCodes::kInvalidParentSession);
  state_ = std::make_shared<State>(State{engine::AsyncLock(), std::move(app), std::move(transport),
                                         std::move(*parent), std::move(isCurrent)});
}

const std::string& PlayFabAppCloudSave::App() const {
  return state_->app;
}

const std::string& PlayFabAppCloudSave::AccountId() const {
  return state_->parent.AccountId();
}

void PlayFabAppCloudSave::ValidateJson(const std::optional<std::string>& json) {
  if (!json || MembershipTextMeasure::IsBlank(*json) ||
      !MembershipTextMeasure::TrimStart(*json).starts_with('{') ||
      !MembershipTextMeasure::TrimEnd(*json).ends_with('}'))
    Fail(MembershipCodes::kCloudSaveInvalid);
  if (json->size() > kMaxJsonBytes) Fail(MembershipCodes::kCloudSaveTooLarge);
}

void PlayFabAppCloudSave::Check(const State& state, const engine::CancellationToken& token) {
  token.ThrowIfCancellationRequested();
  if (!state.isCurrent()) Fail(MembershipCodes::kAccountChanged);
}

engine::Task<records::EntitySession> PlayFabAppCloudSave::AuthorizeAsync(
    StatePtr state, engine::CancellationToken token) {
  Check(*state, token);
  auto reply = co_await state->transport->SendAsync<records::TokenResponse>(
      "POST", "/Authentication/GetEntityToken", engine::json::WriteRecord(records::EmptyRequest{}),
      state->parent.Ticket(), token);
  Check(*state, token);
  if (!AcceptedToken(reply)) Fail(MembershipCodes::kCloudAuthenticationFailed);
  co_return std::move(*reply.data);
}

engine::Task<AppCloudSnapshot> PlayFabAppCloudSave::ReadAsync(
    engine::CancellationToken token) const {
  StatePtr state = state_;
  auto held = co_await state->serial.LockAsync(token);
  co_return co_await ReadLockedAsync(state, token);
}

engine::Task<AppCloudSnapshot> PlayFabAppCloudSave::ReadLockedAsync(
    StatePtr state, engine::CancellationToken token) {
  auto session = co_await AuthorizeAsync(state, token);
  records::ReadRequest request{*session.Entity, true};
  auto reply = co_await state->transport->SendAsync<records::ReadResponse>(
      "POST", "/Object/GetObjects", engine::json::WriteRecord(request), *session.EntityToken,
      token);
  Check(*state, token);
  if (reply.code != 200 || !reply.data || !SameEntity(reply.data->Entity, *session.Entity) ||
      reply.data->ProfileVersion < 0)
    Fail(MembershipCodes::kCloudReadFailed);
  std::optional<std::string> text = ObjectText(*reply.data, state->app);
  co_return AppCloudSnapshot(std::move(text), reply.data->ProfileVersion,
                             std::weak_ptr<const void>(state));
}

engine::Task<void> PlayFabAppCloudSave::WriteAsync(std::optional<AppCloudSnapshot> baseline,
                                                   std::string json,
                                                   engine::CancellationToken token) const {
  StatePtr state = state_;
  if (!baseline || !baseline->CameFrom(state.get())) Fail(MembershipCodes::kCloudReadRequired);
  ValidateJson(json);
  Check(*state, token);
  auto held = co_await state->serial.LockAsync(token);
  co_await WriteLockedAsync(state, baseline->Version(), std::move(json), token);
}

engine::Task<void> PlayFabAppCloudSave::WriteLockedAsync(StatePtr state,
                                                         std::int32_t baselineVersion,
                                                         std::string json,
                                                         engine::CancellationToken token) {
  auto session = co_await AuthorizeAsync(state, token);
  Check(*state, token);
  records::WriteRequest request{*session.Entity, baselineVersion, {{state->app, json}}};
  std::optional<records::WriteResponse> reply;
  std::optional<MembershipException> tooLarge;
  try {
    reply = co_await state->transport->SendAsync<records::WriteResponse>(
        "POST", "/Object/SetObjects", engine::json::WriteRecord(request), *session.EntityToken,
        token);
  } catch (const MembershipException& failure) {
    if (failure.Code() != MembershipCodes::kCloudSaveTooLarge) throw;
    tooLarge.emplace(MembershipCodes::kCloudSaveTooLarge, failure.HttpStatus(),
                     "cloud save rejected as too large: " + std::to_string(json.size()) +
                         " bytes for '" + state->app + "'");
  }
  if (tooLarge) throw *tooLarge;
  Check(*state, token);
  if (!Confirmed(*reply, baselineVersion, state->app))
    Fail(MembershipCodes::kCloudWriteUnconfirmed);
}
