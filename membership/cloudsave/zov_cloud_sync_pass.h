#pragma once

#include <memory>
#include <string>

#include "engine/async/task.h"
#include "membership/cloudsave/zov_cloud_local_store.h"
#include "membership/cloudsave/zov_cloud_membership.h"

// One sync of the device's cloud document with the parent's cloud object: read, merge, write
// back on the version read when the result differs, apply locally and, when the children
// changed, hand them to the game and reload the lobby. Frames run during its waits, so after
// each one it gives up quietly when the child left the lobby, the parent changed or the game
// saved meanwhile; the next pass merges again.
class ZovCloudSyncPass {
 public:
  static constexpr double kTimeoutSeconds = 35.0;
  // A conflict means someone else wrote since the read: read and merge again, this often.
  static constexpr int kAttempts = 3;

  enum class Outcome {
    BackedUp,
    EndedQuietly,
    TooLarge,
    Cancelled,
    Failed,
  };
  struct Result {
    Outcome outcome;
    // The service's refusal, for TooLarge.
    std::string refusal;
  };

  // Never fails: every failure is an outcome.
  static engine::Task<Result> RunAsync(ZovCloudMembership membership,
                                       std::shared_ptr<ZovCloudLocalStore> local);
};
