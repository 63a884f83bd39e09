#pragma once

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"

namespace engine {

// Completes once the async loop's clock has moved on by seconds (already done for 0 or less), or
// is cancelled with the token.
Task<void> Delay(double seconds, CancellationToken token = {});

}  // namespace engine
