#pragma once

#include <string>
#include <string_view>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"

class MembershipParentSettings;

// Whether an action asks the app's parent gate again before its operation starts.
enum class ActionGate : bool { None, ParentGate };
// Whether an action passes while the first-profile flow runs.
enum class ActionInFlow : bool { Refused, Allowed };

// One row of the parent area's table of actions. A row has a step, run at once, or an
// operation, run behind the overlay titled by textKey (a question's step names its question).
struct ParentSettingsAction {
  using Step = void (MembershipParentSettings::*)(const std::string& argument);
  using Operation = engine::Task<void> (MembershipParentSettings::*)(
      std::string argument, engine::CancellationToken token);
  // May the operation start? May do something else instead and say no.
  using Ready = bool (MembershipParentSettings::*)(const std::string& argument);

  std::string_view id = {};
  std::string_view textKey = {};
  ActionGate gate = ActionGate::None;
  ActionInFlow inFlow = ActionInFlow::Refused;
  Step step = nullptr;
  Operation operation = nullptr;
  Ready ready = nullptr;
};
