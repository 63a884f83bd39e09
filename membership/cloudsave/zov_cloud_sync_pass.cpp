/*
 * Carries one sync through a loop of attempts. Each attempt notes the local state, reads the
 * cloud, builds a candidate, writes it if its text differs, and applies it to the device last.
 * After a wait the noted state is compared with the live one, and a mismatch ends the pass before
 * anything local changes. A write conflict starts the loop again with a fresh read; the other
 * exits set the one result that is returned at the end.
 */
#include "membership/cloudsave/zov_cloud_sync_pass.h"

#include <cstdint>
#include <optional>

#include "engine/async/cancellation_source.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/scene.h"
#include "engine/platform/guid.h"
#include "membership/cloudsave/zov_cloud_players.h"
#include "membership/cloudsave/zov_safe_lobby.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "services/player/game_user_manager.h"

namespace {

using Outcome = ZovCloudSyncPass::Outcome;
using Result = ZovCloudSyncPass::Result;

// What goes up: a pristine device takes the cloud's document as it is; otherwise the device's
// document merges first, so it wins full ties. A list left empty by deletions everywhere gets
// one fresh child, under a writer id of its own so no device's revisions are reused.
ZovCloudDocument CandidateOf(const ZovCloudDocument& device,
                             const std::optional<ZovCloudDocument>& remote) {
  // With no remote the second branch is taken even on a pristine device, and Merge gets a null
  // pointer for the cloud's side.
  ZovCloudDocument candidate = remote && ZovCloudPlayers::IsPristine(device)
                                   ? *remote
                                   : ZovCloudDocument::Merge(device, remote ? &*remote : nullptr);
  if (candidate.Players().empty()) {
    candidate = candidate.Update(ZovCloudPlayers::Fresh(), engine::NewGuid().ToHyphenated());
  }
  return candidate;
}

// The state one attempt has to find still in place after each wait.
struct Expected {
  // References, so Hold sees the live values. The coroutine's own parameters keep both objects
  // alive across the waits.
  const ZovCloudMembership& membership;
  const ZovCloudLocalStore& local;
  std::int64_t revision;
  std::int64_t generation;

  bool Hold() const {
    return ZovSafeLobby() && membership.sessionRevision() == revision &&
           local.Generation() == generation;
  }
};

// Makes the document the device's and, when the children changed, the game's.
void ApplyLocally(ZovCloudLocalStore& local, const ZovCloudDocument& candidate) {
  const ZovCloudDocument::Value players = candidate.Players();
  // Compared before the hand-over below, because afterwards the game's list could no longer show
  // what changed.
  const bool changed =
      ZovCloudDocument::Canonical(players) != ZovCloudDocument::Canonical(ZovCloudPlayers::Current());
  local.Apply(candidate);
  if (!changed) return;
  GameUserManager::ApplyCloudPlayers(players);
  engine::SceneManager::LoadScene(kLobbySceneName);
}

}  // namespace

engine::Task<Result> ZovCloudSyncPass::RunAsync(ZovCloudMembership membership,
                                                std::shared_ptr<ZovCloudLocalStore> local) {
  // One timeout covers the whole pass: retries after a conflict share the same 35 seconds.
  engine::CancellationSource timeout;
  timeout.CancelAfter(kTimeoutSeconds);
  const engine::CancellationToken token = timeout.Token();
  Result result{Outcome::Failed, {}};
  try {
    const PlayFabAppCloudSave store = membership.openCloudSave();
    const std::int64_t revision = membership.sessionRevision();
    // The loop has no bound of its own; the conflict branch sets it. With kAttempts at 3,
    // conflicts on attempts 1 and 2 read again, and one on attempt 3 is rethrown.
    for (int attempt = 1;; ++attempt) {
      if (!ZovSafeLobby() || local->Owner() != store.AccountId()) {
        result = {Outcome::EndedQuietly, {}};
        break;
      }
      ZovCloudPlayers::Record(*local);
      // The generation is taken after Record, so a change Record makes to it is not mistaken for a
      // later save. The session revision dates from before the loop and is not renewed on a retry.
      const Expected expected{membership, *local, revision, local->Generation()};
      const AppCloudSnapshot baseline = co_await store.ReadAsync(token);
      if (!expected.Hold()) {
        result = {Outcome::EndedQuietly, {}};
        break;
      }
      std::optional<ZovCloudDocument> remote;
      if (baseline.Json()) remote = ZovCloudDocument::Parse(baseline.Json());
      const ZovCloudDocument candidate = CandidateOf(local->Document(), remote);
      // Both validations come before the write and the local apply, so a document they throw on
      // reaches neither.
      GameUserManager::ValidateCloudPlayers(candidate.Players());
      const std::string text = candidate.Json();
      PlayFabAppCloudSave::ValidateJson(text);
      // Equal text skips the upload, but the candidate is still applied locally and the pass
      // counts as BackedUp.
      if (!remote || remote->Json() != text) {
        bool conflict = false;
        try {
          co_await store.WriteAsync(baseline, text, token);
        } catch (const MembershipException& refusal) {
          if (refusal.Code() == MembershipCodes::kCloudSaveTooLarge) {
            result = {Outcome::TooLarge, refusal.what()};
          } else if (refusal.Code() == MembershipCodes::kCloudConflict && attempt < kAttempts) {
            conflict = true;
          } else {
            throw;
          }
        }
        if (result.outcome == Outcome::TooLarge) break;
        if (conflict) continue;
      }
      // If this fails after a write, the cloud keeps the merged document while the device's stays
      // as it was.
      if (!expected.Hold()) {
        result = {Outcome::EndedQuietly, {}};
        break;
      }
      ApplyLocally(*local, candidate);
      result = {Outcome::BackedUp, {}};
      break;
    }
  } catch (const engine::OperationCanceled&) {
    result = {Outcome::Cancelled, {}};
  } catch (const std::exception&) {
    result = {Outcome::Failed, {}};
  }
  co_return result;
}
