#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/accounts/membership_parent_session.h"
#include "membership/cloudsave/app_cloud_snapshot.h"
#include "membership/cloudsave/playfab_cloud_records.h"
#include "membership/transport/i_membership_transport.h"

// One named JSON object of the signed-in parent's backend entity: read with the entity's
// version, written back only if that version still holds. Lives for one operation or one sync
// pass; once its currency test turns false it refuses all further work. Main thread only.
class PlayFabAppCloudSave {
 public:
  using IsCurrent = std::function<bool()>;

  static constexpr std::size_t kMaxJsonBytes = 30000;

  // Fails with "cloud_app_not_enabled" or "invalid_parent_session"; a missing transport or
  // currency test is a programming error (std::invalid_argument).
  PlayFabAppCloudSave(std::string app, std::shared_ptr<IMembershipTransport> transport,
                      std::optional<MembershipParentSession> parent, IsCurrent isCurrent);

  const std::string& App() const;
  const std::string& AccountId() const;

  // Fails with "cloud_save_invalid" or "cloud_save_too_large".
  static void ValidateJson(const std::optional<std::string>& json);

  engine::Task<AppCloudSnapshot> ReadAsync(engine::CancellationToken token) const;
  // baseline must come from ReadAsync of this very store; a "cloud_conflict" is answered by a
  // new read, never by writing again with the old baseline.
  engine::Task<void> WriteAsync(std::optional<AppCloudSnapshot> baseline, std::string json,
                                engine::CancellationToken token) const;

 private:
  struct State;
  using StatePtr = std::shared_ptr<State>;

  static void Check(const State& state, const engine::CancellationToken& token);
  static engine::Task<playfab_cloud_records::EntitySession> AuthorizeAsync(
      StatePtr state, engine::CancellationToken token);
  static engine::Task<AppCloudSnapshot> ReadLockedAsync(StatePtr state,
                                                        engine::CancellationToken token);
  static engine::Task<void> WriteLockedAsync(StatePtr state, std::int32_t baselineVersion,
                                             std::string json, engine::CancellationToken token);

  StatePtr state_;
};
