#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/profiles/i_membership_parent_profile_store.h"

// The signed-in parent's child list as the parent area last loaded it, with the selected child.
// The list counts only while the parent and the session revision it was read under still hold;
// loads, saves and deletes run one at a time. Everything handed out is a copy. Main thread only.
class MembershipParentProfileSession {
 public:
  // Empty or none when no parent is signed in.
  using Account = std::function<std::optional<std::string>()>;
  using Revision = std::function<std::int64_t()>;

  // A missing argument is a programming error (std::invalid_argument naming it).
  MembershipParentProfileSession(std::shared_ptr<IMembershipParentProfileStore> store,
                                 Account account, Revision revision);

  bool IsLoaded() const;
  std::vector<ParentChildProfile> Profiles() const;
  std::optional<ParentChildProfile> Selected() const;
  // The last child shown to this parent, kept across reloads; forgotten for another parent.
  std::optional<ParentChildProfile> DisplaySelected();
  void Select(const std::string& id);

  // Reads afresh; the old list is dropped first.
  engine::Task<void> LoadAsync(engine::CancellationToken token);
  // Reads afresh; a current list stays visible until the new one replaces it.
  engine::Task<void> RefreshAsync(engine::CancellationToken token);
  engine::Task<ParentChildProfile> SaveAsync(ParentChildProfile draft, bool creating,
                                             engine::CancellationToken token);
  engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken token);

 private:
  struct State;
  using StatePtr = std::shared_ptr<State>;

  static engine::Task<void> ReadAsync(StatePtr state, bool retainCurrent,
                                      engine::CancellationToken token);
  static engine::Task<ParentChildProfile> SaveLockedAsync(StatePtr state, ParentChildProfile draft,
                                                          bool creating,
                                                          engine::CancellationToken token);
  static engine::Task<void> DeleteLockedAsync(StatePtr state, std::string id,
                                              engine::CancellationToken token);

  StatePtr state_;
};
