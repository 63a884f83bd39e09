#pragma once

#include <functional>
#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/core/object.h"

// Opens a link that leaves the game for a membership screen: a store page of the maker's
// collection or one of the maker's own pages, checked against the allow-list before and after
// the parent check, one at a time. A link that could not be opened is told to the parent on
// the operation overlay; a refusal or a cancelled check says nothing.
class MembershipExternalLinks {
 public:
  // Answers whether the adult passed; may end by cancellation.
  using ConfirmParent = std::function<engine::Task<bool>(engine::CancellationToken token)>;

  // True while an opening runs, the parent check included.
  static bool Opening();
  // True once the link was handed to the desktop's opener and it took it. Never fails; the
  // token only reaches confirmParent.
  static engine::Task<bool> OpenAsync(engine::Object* owner, std::string url,
                                      ConfirmParent confirmParent, engine::CancellationToken token);
};
