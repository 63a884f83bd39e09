#pragma once

#include <cstdint>
#include <string>

#include "engine/async/operation_canceled.h"
#include "engine/async/task.h"
#include "membership/transport/membership_exception.h"
#include "support/step_until.h"

namespace membership_tests {

// How a membership operation ended: "ok", "cancelled", "unfinished" or its code, with its status.
struct Outcome {
  std::string code;
  std::int64_t status = 0;
};

template <class T>
Outcome OutcomeOf(const engine::Task<T>& task) {
  if (!task.IsCompleted()) return {"unfinished"};
  try {
    task.Result();
    return {"ok"};
  } catch (const MembershipException& failure) {
    return {failure.Code(), failure.HttpStatus()};
  } catch (const engine::OperationCanceled&) {
    return {"cancelled"};
  }
}

// Runs frames until the task ends (twenty real seconds at most).
template <class T>
Outcome Finish(testing_support::TestRuntime& test, const engine::Task<T>& task) {
  testing_support::StepUntil(test, [&] { return task.IsCompleted(); });
  return OutcomeOf(task);
}

}  // namespace membership_tests
