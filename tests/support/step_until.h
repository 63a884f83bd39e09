#pragma once

#include <chrono>
#include <functional>

#include "support/test_runtime.h"

namespace testing_support {

// Runs frames, without moving the clock, until done() or until the real-time limit has passed;
// between frames it waits for the shared HTTP client's sockets rather than spinning. Returns
// done().
bool StepUntil(TestRuntime& test, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace testing_support
