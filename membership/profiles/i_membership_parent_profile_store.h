#pragma once

#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/profiles/parent_child_profile.h"
#include "membership/profiles/parent_profile_collection.h"

// How the parent area reaches the parent's child list.
class IMembershipParentProfileStore {
 public:
  virtual ~IMembershipParentProfileStore() = default;

  // The whole list; an empty one when nothing is stored.
  virtual engine::Task<ParentProfileCollection> LoadAsync(engine::CancellationToken token) = 0;
  // The stored copy: the draft's details with its name trimmed.
  virtual engine::Task<ParentChildProfile> CreateAsync(ParentChildProfile draft,
                                                       engine::CancellationToken token) = 0;
  virtual engine::Task<void> UpdateAsync(ParentChildProfile draft,
                                         engine::CancellationToken token) = 0;
  virtual engine::Task<void> DeleteAsync(std::string id, engine::CancellationToken token) = 0;
};
